// orvo-demo <path> [--size small|normal|large] [--placed]
// Writes the demo school into a new database file.
#include "DemoSchool.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

int Usage() {
    std::fputs("Utilização: orvo-demo <ficheiro> [--size small|normal|large] [--placed]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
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
