#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DatabaseSchema.h"
#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

long long CountRows(CADODatabase& db, const QString& table) {
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(table), CADORecordset::openQuery);
    long n = 0;
    rs.GetFieldValueLong(QStringLiteral("N"), n);
    return n;
}

void PrintTables(CADODatabase& db) {
    for (const auto* list : {&CDatabaseSchema::PermanentTables(), &CDatabaseSchema::CodeMappingTables(),
                             &CDatabaseSchema::TemporaryTables()}) {
        for (const STableDef& t : *list) {
            if (t.kind != ETableKind::Permanent && !CDatabaseSchema::TableExists(&db, t.name))
                continue;
            std::printf("  %-28s %8lld\n", qPrintable(t.name), CountRows(db, t.name));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();

    QString path;
    if (args.size() > 1) {
        path = args.at(1);
    } else {
        const QString folder = COrvoSettings::DataFolder();
        QDir().mkpath(folder);
        path = QDir(folder).filePath(QStringLiteral("Orvo.mdb"));
    }

    std::printf("ORVO %d\n", COrvoSettings::MajorVersion);
    try {
        if (!QFileInfo::exists(path)) {
            CDatabaseSchema::CreateDatabaseFile(path);
            std::printf("Base de dados criada: %s\n", qPrintable(QDir::toNativeSeparators(path)));
        }
        CADODatabase db;
        db.Open(path);
        std::printf("Base de dados: %s\n", qPrintable(QDir::toNativeSeparators(path)));
        QString refusal;
        const int version = CDatabaseSchema::ReadVersion(&db);
        if (!CDatabaseSchema::CheckVersion(&db, &refusal)) {
            std::fprintf(stderr, "%s\n", qPrintable(refusal));
            return 1;
        }
        std::printf("Tabelas (registos):\n");
        PrintTables(db);
        std::printf("Versão: %d\n", version);
    } catch (const CADOException& e) {
        std::fprintf(stderr, "Erro na base de dados: %s\n", qPrintable(e.GetErrorMessage()));
        CTrcLogger::Log(3, "main(): %s", qPrintable(e.GetErrorMessage()));
        return 1;
    }
    return 0;
}
