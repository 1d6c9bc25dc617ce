// orvo-demo <path> [--size small|normal|large] [--placed]
// orvo-demo --default
// Writes the demo school into a new database file; with --default, into the default database
// ("Orvo.mdb" in the data folder) when that file is missing or holds no term yet.
#include "DemoSchool.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "platform/OrvoSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

int Usage() {
    std::fputs("Utilização: orvo-demo <ficheiro> [--size small|normal|large] [--placed]\n"
               "            orvo-demo --default\n",
               stderr);
    return 2;
}

// Whether the school database holds at least one term.
bool TemEpocas(CADODatabase& db) {
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM Epocas"), CADORecordset::openQuery);
    long n = 0;
    rs.GetFieldValueLong(QStringLiteral("N"), n);
    return n > 0;
}

// The demo school into the default database when it is missing or holds no term; an existing
// school is left alone.
int PreparaBaseDadosPorOmissao() {
    const QString pasta = COrvoSettings::DataFolder();
    if (pasta.isEmpty()) {
        std::fprintf(stderr, "%s\n", COrvoSettings::NoDataFolderText().toUtf8().constData());
        return 1;
    }
    if (!QDir().mkpath(pasta)) {
        std::fprintf(stderr, "Não foi possível criar a pasta de dados: %s\n", pasta.toUtf8().constData());
        return 1;
    }
    const QString path = QDir(pasta).filePath(QStringLiteral("Orvo.mdb"));
    const CDemoSchool escola;
    try {
        if (!QFileInfo::exists(path)) {
            QString erro;
            if (!escola.CreateDatabase(path, false, &erro)) {
                std::fprintf(stderr, "%s\n", erro.toUtf8().constData());
                return 1;
            }
            std::printf("Escola de demonstração criada: %s\n",
                        QDir::toNativeSeparators(path).toUtf8().constData());
            return 0;
        }
        CADODatabase db;
        db.Open(path);
        if (!TemEpocas(db)) {
            escola.Write(&db, false);
            std::printf("Escola de demonstração escrita em: %s\n",
                        QDir::toNativeSeparators(path).toUtf8().constData());
        }
    } catch (const CADOException& e) {
        std::fprintf(stderr, "Erro na base de dados: %s\n", e.GetErrorMessage().toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args == QStringList{QStringLiteral("--default")})
        return PreparaBaseDadosPorOmissao();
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
        QString error;
        if (!school.CreateDatabase(path, placed, &error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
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
