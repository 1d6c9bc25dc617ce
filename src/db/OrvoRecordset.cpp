/*
 * Moves rows between a database table and the typed members a table class binds, and turns those
 * members back into INSERT and UPDATE text. The Bind methods fill one list of columns, and
 * loading, resetting, copying and formatting all walk it, casting each member pointer according to
 * its kind. Open and MoveNext load the members from the current row, or reset them when there is
 * none. For writing, AddNew or Edit chooses the statement and resets the members, the caller then
 * assigns them, and Update builds and executes the text; values assigned before AddNew or Edit are
 * therefore lost.
 */
#include "db/OrvoRecordset.h"

#include "db/DbUtil.h"
#include "db/VariantText.h"

#include <charconv>
#include <cmath>

namespace {

// With spaced set, 5 becomes " 5" while -5 stays "-5", so the blank stands where the sign would.
QString FormatInt(int value, bool spaced) {
    QString text = QString::number(value);
    if (spaced && value >= 0)
        text.prepend(QLatin1Char(' '));
    return text;
}

// "%f" in the C locale, whatever the process locale is.
QString FormatFixed(double value, bool spaced) {
    // The largest double has 309 digits before the point; with a sign, the point and six decimals
    // that is 317 characters, so 400 hold any finite value.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    // The sign bit is tested rather than value >= 0 because -0.0 is printed as "-0.000000": its
    // minus already takes the place of the blank.
    if (spaced && !std::signbit(value))
        text.prepend(QLatin1Char(' '));
    return text;
}

// A day number in its shortest exact form, so that the time of day survives.
QString FormatDayNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

QString Quoted(const QString& text) {
    return QLatin1Char('\'') + QuotedSql(text) + QLatin1Char('\'');
}

} // namespace

COrvoRecordset::COrvoRecordset(CADODatabase* db, const QString& tableName)
    : CADORecordset(db), m_strTableName(tableName), m_pDb(db) {}

// The bound columns are not copied, since their pointers lead into the other object's members. The
// table class has to bind its own members before CopyColumnStates can bring the values over.
COrvoRecordset::COrvoRecordset(const COrvoRecordset& other)
    : CADORecordset(other.m_pDb), m_strTableName(other.m_strTableName), m_nFields(other.m_nFields),
      m_pDb(other.m_pDb) {}

COrvoRecordset::~COrvoRecordset() = default;

// Filter and values are replaced together, so a call without values also drops those of the
// previous filter.
void COrvoRecordset::SetFilter(const QString& filter, const QVariantList& params) {
    m_strFilter = filter;
    m_FilterParams = params;
}

QString COrvoRecordset::BuildSelect() {
    QString sql;
    if (!m_strSql.isEmpty()) {
        sql = m_strSql;
    } else {
        sql = QStringLiteral("SELECT * FROM %1 ").arg(m_strTableName);
        // The two-argument arg fills both places in one pass, so a "%1" inside the filter, as in
        // LIKE '%1', is not taken for a placeholder.
        if (!m_strFilter.isEmpty())
            sql = QStringLiteral("%1 WHERE %2 ").arg(sql, m_strFilter);
        if (!m_strSort.isEmpty())
            sql = QStringLiteral("%1 ORDER BY %2").arg(sql, m_strSort);
    }
    m_strSql.clear();
    return sql;
}

bool COrvoRecordset::OpenSql(const QString& sql, const QVariantList& params) {
    m_strSql = sql;
    m_SqlParams = params;
    return Open();
}

bool COrvoRecordset::Open() {
    const bool oneShot = !m_strSql.isEmpty();
    // Chosen before BuildSelect empties m_strSql: a one-shot statement goes with its own values,
    // the table's SELECT with those of the filter.
    const QVariantList params = oneShot ? m_SqlParams : m_FilterParams;
    m_SqlParams.clear();
    const QString sql = BuildSelect();
    const bool result = CADORecordset::Open(sql, params, openQuery);
    // Without a first row the members are reset, so nothing of an earlier read lingers in them.
    if (IsBof())
        SetFieldsVoid();
    else
        DoFieldExchange();
    return result;
}

// Clears the leave to change all rows too, so that an earlier EditAll does not carry over into
// later work.
int COrvoRecordset::AddNew() {
    m_bAdding = true;
    m_bAllRows = false;
    SetFieldsVoid();
    return 1;
}

// After this no member counts as assigned, so Update writes just what is set from here on. The
// filter is left alone: one set earlier still selects the rows to change.
int COrvoRecordset::Edit() {
    m_bAdding = false;
    m_bAllRows = false;
    SetFieldsVoid();
    return 1;
}

int COrvoRecordset::EditAll() {
    Edit();
    // Set after Edit, which clears it. It holds until the next AddNew or Edit.
    m_bAllRows = true;
    return 1;
}

void COrvoRecordset::MoveNext() {
    CADORecordset::MoveNext();
    if (IsEof())
        SetFieldsVoid();
    else
        DoFieldExchange();
}

// As in the other Bind methods, only the member's address is kept, so the member must live as long
// as the recordset. The order of the calls matters: it is the column order of the INSERT, and the
// copy methods pair columns by position.
void COrvoRecordset::BindText(const char* column, COrvoField<QString>& member, unsigned flags) {
    m_columns.push_back({QString::fromLatin1(column), EKind::Text, flags, 0, &member});
}

void COrvoRecordset::BindInt(const char* column, COrvoField<int>& member, int unset, unsigned flags) {
    m_columns.push_back({QString::fromLatin1(column), EKind::Int, flags, unset, &member});
}

void COrvoRecordset::BindDouble(const char* column, COrvoField<double>& member, unsigned flags) {
    m_columns.push_back({QString::fromLatin1(column), EKind::Double, flags, 0, &member});
}

void COrvoRecordset::BindBool(const char* column, COrvoField<int>& member) {
    m_columns.push_back({QString::fromLatin1(column), EKind::Bool, ColNone, 0, &member});
}

void COrvoRecordset::BindDayNumber(const char* column, COrvoField<CDateTime>& member) {
    m_columns.push_back({QString::fromLatin1(column), EKind::DayNumber, ColLong, 0, &member});
}

void COrvoRecordset::BindDateTime(const char* column, COrvoField<CDateTime>& member) {
    m_columns.push_back({QString::fromLatin1(column), EKind::DateTime, ColNone, 0, &member});
}

void COrvoRecordset::DoFieldExchange() {
    // Where each member's column stands in the rows read, found once per statement: a read of many
    // rows looks its columns up once, not once a row.
    if (m_ColunasLidas.size() != m_columns.size() || m_strConsultaColunas != GetQuery() ||
        m_nColunasConsulta != GetFieldCount()) {
        // Reached when the bound columns, the statement text or its column count differ from those
        // last looked up. The count catches a "SELECT *" whose text is the same but whose table
        // has gained or lost columns.
        m_ColunasLidas.clear();
        for (const SColumn& c : m_columns)
            m_ColunasLidas.push_back(GetFieldIndex(c.name));
        m_strConsultaColunas = GetQuery();
        m_nColunasConsulta = GetFieldCount();
    }
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const SColumn& c = m_columns[i];
        // A column the statement lacks is asked for by name, which says so.
        const int indice = m_ColunasLidas[i] >= 0 ? m_ColunasLidas[i] : RequireIndex(c.name);
        switch (c.kind) {
        case EKind::Text: {
            QString value;
            GetFieldValueString(indice, value);
            static_cast<COrvoField<QString>*>(c.member)->Load(value);
            break;
        }
        case EKind::Int:
        case EKind::Bool: {
            int value = 0;
            if (c.flags & ColLong) {
                long wide = 0;
                GetFieldValueLong(indice, wide);
                value = static_cast<int>(wide);
            } else {
                GetFieldValueInt(indice, value);
            }
            static_cast<COrvoField<int>*>(c.member)->Load(value);
            break;
        }
        case EKind::Double: {
            double value = 0.0;
            GetFieldValueDouble(indice, value);
            static_cast<COrvoField<double>*>(c.member)->Load(value);
            break;
        }
        case EKind::DayNumber: {
            long day = 0;
            GetFieldValueLong(indice, day);
            // Read as a whole number, so the member holds the day without a time.
            static_cast<COrvoField<CDateTime>*>(c.member)->Load(CDateTime(static_cast<double>(day)));
            break;
        }
        case EKind::DateTime: {
            CDateTime value;
            GetFieldValueDate(indice, value);
            static_cast<COrvoField<CDateTime>*>(c.member)->Load(value);
            break;
        }
        }
    }
}

// Also puts each member in the Unset state, which keeps it out of an UPDATE. An unset text holds
// the marker VoidText and not an empty string, so readers that want it empty go through Texto.
void COrvoRecordset::SetFieldsVoid() {
    for (const SColumn& c : m_columns) {
        switch (c.kind) {
        case EKind::Text:
            static_cast<COrvoField<QString>*>(c.member)->Reset(QString::fromLatin1(VoidText));
            break;
        case EKind::Int:
        case EKind::Bool:
            static_cast<COrvoField<int>*>(c.member)->Reset(c.unsetInt);
            break;
        case EKind::Double:
            static_cast<COrvoField<double>*>(c.member)->Reset(0.0);
            break;
        case EKind::DayNumber:
        case EKind::DateTime:
            static_cast<COrvoField<CDateTime>*>(c.member)->Reset(CDateTime());
            break;
        }
    }
}

// Columns are paired by position, and the source pointer is cast by the target's kind, with no
// check of names or kinds. Both recordsets must therefore have bound the same columns in the same
// order.
void COrvoRecordset::CopyColumns(const COrvoRecordset& other) {
    for (size_t i = 0; i < m_columns.size() && i < other.m_columns.size(); ++i) {
        const SColumn& to = m_columns[i];
        const SColumn& from = other.m_columns[i];
        // The plain assignment marks the target as assigned, so a 7 merely loaded in the source
        // will be written by the target's next Update. CopyState keeps an unset member unset, and
        // so out of an UPDATE.
        auto copy = [](auto* target, const auto* source) {
            if (source->GetState() == std::remove_pointer_t<decltype(source)>::Unset)
                target->CopyState(*source);
            else
                *target = source->Value();
        };
        switch (to.kind) {
        case EKind::Text:
            copy(static_cast<COrvoField<QString>*>(to.member),
                 static_cast<const COrvoField<QString>*>(from.member));
            break;
        case EKind::Int:
        case EKind::Bool:
            copy(static_cast<COrvoField<int>*>(to.member), static_cast<const COrvoField<int>*>(from.member));
            break;
        case EKind::Double:
            copy(static_cast<COrvoField<double>*>(to.member),
                 static_cast<const COrvoField<double>*>(from.member));
            break;
        case EKind::DayNumber:
        case EKind::DateTime:
            copy(static_cast<COrvoField<CDateTime>*>(to.member),
                 static_cast<const COrvoField<CDateTime>*>(from.member));
            break;
        }
    }
}

// Unlike CopyColumns, a loaded member stays loaded here, so the copy of a row just read has
// nothing to update until a member is assigned. The pairing by position is the same.
void COrvoRecordset::CopyColumnStates(const COrvoRecordset& other) {
    for (size_t i = 0; i < m_columns.size() && i < other.m_columns.size(); ++i) {
        const SColumn& to = m_columns[i];
        const SColumn& from = other.m_columns[i];
        switch (to.kind) {
        case EKind::Text:
            static_cast<COrvoField<QString>*>(to.member)->CopyState(
                *static_cast<const COrvoField<QString>*>(from.member));
            break;
        case EKind::Int:
        case EKind::Bool:
            static_cast<COrvoField<int>*>(to.member)->CopyState(
                *static_cast<const COrvoField<int>*>(from.member));
            break;
        case EKind::Double:
            static_cast<COrvoField<double>*>(to.member)->CopyState(
                *static_cast<const COrvoField<double>*>(from.member));
            break;
        case EKind::DayNumber:
        case EKind::DateTime:
            static_cast<COrvoField<CDateTime>*>(to.member)->CopyState(
                *static_cast<const COrvoField<CDateTime>*>(from.member));
            break;
        }
    }
}

QString COrvoRecordset::SqlColumnName(const QString& name) {
    // Column names that start with a digit (1Sec, 2Sec) are always bracketed.
    if (!name.isEmpty() && name.front().isDigit())
        return QLatin1Char('[') + name + QLatin1Char(']');
    return name;
}

QString COrvoRecordset::FormatValue(const SColumn& c, bool forInsert) const {
    // An UPDATE writes the bare number even for columns with this flag.
    const bool spaced = forInsert && (c.flags & ColSpaced);
    switch (c.kind) {
    case EKind::Text: {
        const auto* m = static_cast<const COrvoField<QString>*>(c.member);
        return Quoted(m->Value());
    }
    case EKind::Int:
        if (forInsert && (c.flags & ColInsertZero))
            return QStringLiteral("0");
        return FormatInt(*static_cast<const COrvoField<int>*>(c.member), spaced);
    case EKind::Bool:
        return BoolToText(*static_cast<const COrvoField<int>*>(c.member));
    case EKind::Double:
        return FormatFixed(*static_cast<const COrvoField<double>*>(c.member), spaced);
    case EKind::DayNumber: {
        const CDateTime& d = *static_cast<const COrvoField<CDateTime>*>(c.member);
        if (d.IsNull())
            return QStringLiteral("NULL");
        // The cast cuts off the time of day: 45000.75 is written as 45000.
        return QString::number(static_cast<int>(d.GetOleDate()));
    }
    case EKind::DateTime: {
        const CDateTime& d = *static_cast<const COrvoField<CDateTime>*>(c.member);
        // A date that is invalid, and not only one that is null, is written as NULL here. A valid
        // 45000.75 keeps its fraction, which is 18:00.
        if (!d.IsValid())
            return QStringLiteral("NULL");
        return FormatDayNumber(d.GetOleDate());
    }
    }
    return QString();
}

// Names and values grow in step, one pair for each bound column, whether or not the caller touched
// it.
QString COrvoRecordset::InsertStatement() {
    QStringList names;
    QStringList values;
    for (const SColumn& c : m_columns) {
        // The test goes by value and not by state, so a text assigned as "@VOID@" counts as unset
        // as well, and Reset leaves it in the Unset state.
        if (c.kind == EKind::Text) {
            auto* m = static_cast<COrvoField<QString>*>(c.member);
            // An unset text is written as the empty text ("0" for code columns),
            // and the member keeps what was written.
            if (m->Value() == QLatin1String(VoidText))
                m->Reset((c.flags & ColCodeText) ? QStringLiteral("0") : QString());
        }
        names << SqlColumnName(c.name);
        values << FormatValue(c, true);
    }
    // This one table is named through GetDefaultSQL, in brackets unless a table class overrides
    // it; the others go in as they stand.
    const QString table = m_strTableName == QLatin1String("GrupoDocentes") ? GetDefaultSQL() : m_strTableName;
    // The values are put into a text of their own and then appended, so a "%1" inside a stored
    // text is never replaced by a later arg.
    return QStringLiteral("INSERT INTO %1 (%2)").arg(table, names.join(QStringLiteral(", "))) +
           QStringLiteral(" VALUES(%1)").arg(values.join(QStringLiteral(", ")));
}

bool COrvoRecordset::IsColumnAssigned(const SColumn& c) const {
    // Tested before the state, so that even an assigned member of such a column stays out of the
    // UPDATE.
    if (c.flags & ColInsertZero)
        return false;
    switch (c.kind) {
    case EKind::Text:
        return static_cast<const COrvoField<QString>*>(c.member)->IsAssigned();
    case EKind::Int:
    case EKind::Bool:
        return static_cast<const COrvoField<int>*>(c.member)->IsAssigned();
    case EKind::Double:
        return static_cast<const COrvoField<double>*>(c.member)->IsAssigned();
    case EKind::DayNumber:
    case EKind::DateTime:
        return static_cast<const COrvoField<CDateTime>*>(c.member)->IsAssigned();
    }
    return false;
}

// With Dia assigned 3 and 1Sec assigned 2, both integers, the result is "Dia=3, [1Sec]=2". It is
// empty when nothing was assigned, which Update takes as nothing to write.
QString COrvoRecordset::UpdateItems() const {
    QString list;
    for (const SColumn& c : m_columns) {
        if (!IsColumnAssigned(c))
            continue;
        const QString item = SqlColumnName(c.name) + QLatin1Char('=') + FormatValue(c, false);
        list = list.isEmpty() ? item : QStringLiteral("%1, %2").arg(list, item);
    }
    return list;
}

int COrvoRecordset::Update() {
    // Drops a one-shot statement still waiting; otherwise an Edit with nothing assigned would run
    // it below instead of returning 0.
    m_strSql.clear();
    QVariantList params;
    if (m_bAdding) {
        m_strSql = InsertStatement();
    } else {
        const QString items = UpdateItems();
        if (!items.isEmpty()) {
            if (m_strFilter.isEmpty() && !m_bAllRows) {
                // A forgotten filter would rewrite every row of the table.
                throw CADOException(
                    static_cast<int>(AdoError::InvalidArgument),
                    QStringLiteral("Alteração sem filtro recusada na tabela %1.").arg(m_strTableName));
            }
            m_strSql = QStringLiteral("UPDATE %1 SET %2 ").arg(m_strTableName, items);
            // A filter still limits the rows after EditAll. Its values are taken only here, so an
            // INSERT is never given values it has no markers for.
            if (!m_strFilter.isEmpty()) {
                m_strSql = QStringLiteral("%1 WHERE %2").arg(m_strSql, m_strFilter);
                params = m_FilterParams;
            }
        }
    }
    if (m_strSql.isEmpty())
        return 0;
    // Since m_strSql is set, BuildSelect hands back exactly that text and empties it, so a later
    // Open reads the table again instead of repeating the write.
    const QString sql = BuildSelect();
    // Kept before executing, so the text is at hand even when Execute throws.
    m_strLastStatement = sql;
    if (params.isEmpty())
        m_pDb->Execute(sql);
    else
        m_pDb->Execute(sql, params);
    // Says that a statement ran, not that a row changed: an UPDATE whose filter matches no row
    // returns 1 too. Mode and filter stay, so another Update after AddNew inserts again.
    return 1;
}
