// orvo-demo <path> [--size small|normal|large] [--placed]
// orvo-demo --default
// orvo-demo --empty [path]
// Writes the demo school into a new database file; with --default, into the default database
// ("Orvo.mdb" in the data folder) when that file is missing. With --empty, makes a new empty
// school (no term, no records) at the path or, without one, as the default database. An existing
// file is never written over.
#include "DemoSchool.h"
#include "EscolaInicial.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

int Usage() {
    std::fputs("Utilização: orvo-demo <ficheiro> [--size small|normal|large] [--placed]\n"
               "            orvo-demo --default\n"
               "            orvo-demo --empty [ficheiro]\n",
               stderr);
    return 2;
}

void Escreve(std::FILE* saida, const QString& texto) {
    std::fprintf(saida, "%s\n", texto.toUtf8().constData());
}

QString Nativo(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The demo school into the default database when it is missing; an existing school, even one
// that holds no term yet, is left alone.
int PreparaBaseDadosPorOmissao() {
    QString erro;
    const QString path = CEscolaInicial::CaminhoPorOmissao(&erro);
    if (path.isEmpty()) {
        Escreve(stderr, erro);
        return 1;
    }
    QString aviso;
    switch (CEscolaInicial::CriaDemo(path, &erro, &aviso)) {
    case CEscolaInicial::EResultado::Criada:
        if (!aviso.isEmpty())
            Escreve(stderr, aviso);
        Escreve(stdout, QStringLiteral("Escola de demonstração criada: %1").arg(Nativo(path)));
        return 0;
    case CEscolaInicial::EResultado::JaExiste:
        Escreve(stdout, erro);
        return 0;
    case CEscolaInicial::EResultado::Erro:
        break;
    }
    Escreve(stderr, erro);
    return 1;
}

// A new empty school at the path, or as the default database without one.
int CriaEscolaVazia(const QStringList& args) {
    if (args.size() > 1 || (!args.isEmpty() && args.front().startsWith(QLatin1String("--"))))
        return Usage();
    QString erro;
    const QString path = args.isEmpty() ? CEscolaInicial::CaminhoPorOmissao(&erro) : args.front();
    if (path.isEmpty()) {
        Escreve(stderr, erro);
        return 1;
    }
    QString aviso;
    if (CEscolaInicial::CriaVazia(path, &erro, &aviso) != CEscolaInicial::EResultado::Criada) {
        Escreve(stderr, erro);
        return 1;
    }
    if (!aviso.isEmpty())
        Escreve(stderr, aviso);
    Escreve(stdout, QStringLiteral("Escola vazia criada: %1").arg(Nativo(path)));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args == QStringList{QStringLiteral("--default")})
        return PreparaBaseDadosPorOmissao();
    if (!args.isEmpty() && args.front() == QLatin1String("--empty"))
        return CriaEscolaVazia(args.mid(1));
    QString path;
    CDemoSchool::ESize size = CDemoSchool::ESize::Normal;
    bool placed = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--placed")) {
            placed = true;
        } else if (a == QLatin1String("--size") || a.startsWith(QLatin1String("--size="))) {
            QString value = a.mid(7);
            if (a == QLatin1String("--size")) {
                if (++i >= args.size())
                    return Usage();
                value = args[i];
            }
            if (!CDemoSchool::ParseSize(value, &size)) {
                std::fprintf(stderr, "Tamanho desconhecido: %s\n", qPrintable(value));
                return Usage();
            }
        } else if (a.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            return Usage();
        } else {
            path = a;
        }
    }
    if (path.isEmpty())
        return Usage();

    try {
        const CDemoSchool school(size);
        QString error, aviso;
        if (!CEscolaInicial::CriaPasta(path, &error) ||
            !school.CreateDatabase(path, placed, &error, &aviso)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        if (!aviso.isEmpty())
            Escreve(stderr, aviso);
        std::printf(
            "Escola de demonstração criada em %s: %zu turmas, %zu docentes, %zu salas, %zu disciplinas, "
            "%zu atribuições, %s.\n",
            path.toUtf8().constData(), school.Classes().size(), school.Teachers().size(),
            school.Rooms().size(), school.Subjects().size(), school.Assignments().size(),
            placed ? "aulas colocadas" : "aulas por colocar");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
