#pragma once

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DatabaseSchema.h"

#include <QStringList>

// Every row of a table (optionally filtered), each as its quoted values, sorted.
inline QStringList Linhas(CADODatabase* db, const QString& tabela,
                          const QString& filtro = QStringLiteral("1=1")) {
    const STableDef* def = CDatabaseSchema::FindTable(tabela);
    QStringList colunas;
    for (const SColumnDef& c : def->columns)
        colunas << QStringLiteral("quote(\"%1\")").arg(QLatin1String(c.name));
    CADORecordset rs(db);
    rs.Open(QStringLiteral("SELECT %1 AS L FROM %2 WHERE %3 ORDER BY L")
                .arg(colunas.join(QStringLiteral("||'|'||")), tabela, filtro),
            QVariantList());
    QStringList linhas;
    for (; !rs.IsEof(); rs.MoveNext()) {
        QString l;
        rs.GetFieldValueString(0, l);
        linhas << l;
    }
    return linhas;
}

// The whole database, table by table.
inline QStringList Tudo(CADODatabase* db) {
    QStringList tudo;
    for (const STableDef& def : CDatabaseSchema::PermanentTables()) {
        tudo << QStringLiteral("## ") + def.name;
        tudo << Linhas(db, def.name);
    }
    return tudo;
}

// The rows only one of two lists holds: "- " before those of the first, "+ " before those of the
// second; in dumps made by Tudo each row also names its table.
inline QStringList Diferencas(const QStringList& antes, const QStringList& depois) {
    QStringList d;
    const auto lado = [&d](const QStringList& um, const QStringList& outro, const QString& marca) {
        QString tabela;
        for (const QString& l : um) {
            if (l.startsWith(QLatin1String("## ")))
                tabela = l.mid(3) + QLatin1Char(' ');
            else if (!outro.contains(l))
                d << marca + tabela + l;
        }
    };
    lado(antes, depois, QStringLiteral("- "));
    lado(depois, antes, QStringLiteral("+ "));
    return d;
}
