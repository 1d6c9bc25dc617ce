/*
 * Collects the columns of a new table and turns them, with its indexes, into the SQL that creates
 * it. AddField and DeleteField only change the list in memory; BuildStatements reads the lists as
 * they stand at the call, so the definition must be complete by then. It takes each column's type
 * name from DeclaredType and puts names through Quote.
 */
#include "db/ADOXTableDef.h"

#include "db/ADOTypes.h"

namespace {
// Takes the name by value because replace changes it in place. A quote inside is doubled, so a"b
// becomes "a""b" and cannot end the identifier early.
QString Quote(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString QuotedList(const QStringList& names) {
    QStringList quoted;
    for (const QString& n : names)
        quoted << Quote(n);
    return quoted.join(QLatin1String(", "));
}
} // namespace

bool CADOXTableDef::AddField(const QString& name, int type, long size) {
    m_columns.push_back(ColumnDef{name, type, size});
    return true;
}

bool CADOXTableDef::DeleteField(const QString& name) {
    for (auto it = m_columns.begin(); it != m_columns.end(); ++it) {
        // Case is ignored, as SQLite does for column names. Only the first match goes, and
        // m_indexes is not touched.
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
            m_columns.erase(it);
            return true;
        }
    }
    return false;
}

QString CADOXTableDef::DeclaredType(int type, long size) {
    switch (type) {
    case adInteger:
    case adUnsignedSmallInt:
    case adUnsignedInt:
        return QStringLiteral("LONG");
    case adSmallInt:
        return QStringLiteral("SHORT");
    case adTinyInt:
    case adUnsignedTinyInt:
        return QStringLiteral("BYTE");
    case adBigInt:
    case adUnsignedBigInt:
        return QStringLiteral("BIGINT");
    case adSingle:
        return QStringLiteral("SINGLE");
    case adDouble:
    case adNumeric:
    case adDecimal:
        return QStringLiteral("DOUBLE");
    case adCurrency:
        return QStringLiteral("CURRENCY");
    case adBoolean:
        return QStringLiteral("BOOLEAN");
    case adDate:
    case adDBTimeStamp:
        return QStringLiteral("DATETIME");
    case adChar:
    case adVarChar:
    case adWChar:
    case adVarWChar:
    case adBSTR:
        // size counts only for these types: 50 gives TEXT(50), 0 or less gives TEXT(255).
        return QStringLiteral("TEXT(%1)").arg(size > 0 ? size : kAdoDefaultTextSize);
    case adLongVarChar:
    case adLongVarWChar:
        return QStringLiteral("MEMO");
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
        return QStringLiteral("BLOB");
    default:
        // An empty name makes BuildStatements write the column without a type, which SQLite
        // accepts.
        return QString();
    }
}

QStringList CADOXTableDef::BuildStatements() const {
    QStringList items;
    for (const ColumnDef& c : m_columns) {
        QString item = Quote(c.name);
        const QString type = DeclaredType(c.type, c.size);
        if (!type.isEmpty())
            item += QLatin1Char(' ') + type;
        // Text is compared without regard to case, as the school's data always was.
        if (type.startsWith(QLatin1String("TEXT")) || type == QLatin1String("MEMO"))
            item += QLatin1String(" COLLATE NOCASE");
        items << item;
    }
    QStringList statements;
    QStringList indexes;
    for (const CADOXIndexDef& index : m_indexes) {
        // A primary key becomes a constraint inside CREATE TABLE, after the columns as SQLite's
        // grammar requires; its unique flag is not looked at.
        if (index.IsPrimaryKey()) {
            items << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                         .arg(Quote(index.GetName().isEmpty() ? QStringLiteral("PrimaryKey")
                                                              : index.GetName()),
                              QuotedList(index.GetColumns()));
        } else {
            // Index names are shared by the whole database in SQLite, so the table's name goes in
            // front: index "Nome" of table "Turmas" becomes "Turmas_Nome".
            indexes << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                           .arg(index.IsUnique() ? QStringLiteral("UNIQUE ") : QString(),
                                Quote(m_strName + QLatin1Char('_') + index.GetName()), Quote(m_strName),
                                QuotedList(index.GetColumns()));
        }
    }
    // Both texts go in through one arg call, so a "%2" inside a name is not taken for a
    // placeholder.
    statements
        << QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote(m_strName), items.join(QLatin1String(", ")));
    // The indexes come last because the table must exist before they are created.
    statements << indexes;
    return statements;
}
