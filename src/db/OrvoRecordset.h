#pragma once

#include "db/ADORecordset.h"
#include "db/OrvoField.h"
#include "platform/DateTime.h"

#include <QString>
#include <QVariantList>

#include <vector>

// The base of every table recordset: one class per table declares one member
// per column and binds it here with its column name and rules; the base reads
// the current row into the members, resets them to their unset values and
// builds the table's SELECT, INSERT and UPDATE.
//
// Reading: set the filter (and its values) and the sort, Open, then read the
// members and MoveNext until IsEof. Values from outside go into the filter as
// "?" markers with their values bound:
//     rs.SetFilter("NumEpoca=? AND Turma=?", {epoca, turma});
// Writing: AddNew, set members, Update (an INSERT of every column; unset
// members are written as their unset values); or Edit, set the filter and the
// members to change, Update (an UPDATE of exactly the assigned members).
// An UPDATE never runs without a filter: EditAll is the one way to change every
// row, and only the single-row tables (Definicoes, Email) offer it.
//
// Statements keep the table's fixed texts: "SELECT * FROM %s " with " WHERE %s "
// and " ORDER BY %s"; texts inside INSERT and UPDATE are quoted on a copy, so a
// member holding O'Neil is stored as O'Neil and keeps its value; numbers are
// written without the process locale (8.5 as 8.500000).
class COrvoRecordset : public CADORecordset {
public:
    static constexpr const char* VoidText = "@VOID@";
    // A text member's value, empty when it is unset.
    static QString Texto(const QString& valor) {
        return valor == QLatin1String(VoidText) ? QString() : valor;
    }

    COrvoRecordset(CADODatabase* db, const QString& tableName);
    // A recordset on the other's database and table, with an empty query state.
    // The table classes copy their column members on top.
    COrvoRecordset(const COrvoRecordset& other);
    COrvoRecordset& operator=(const COrvoRecordset&) = delete;
    ~COrvoRecordset() override;

    // Runs this statement once instead of the table's SELECT; its columns are
    // read into the members as usual.
    virtual bool OpenSql(const QString& sql, const QVariantList& params = QVariantList());
    // Opens the table's SELECT and loads the first row (or resets the members when empty).
    virtual bool Open();
    virtual int AddNew();
    virtual int Edit();
    // Executes the INSERT or UPDATE; 1 when a statement ran, 0 when there was nothing to write.
    virtual int Update();
    virtual void MoveNext();
    // Reads every column of the current row into its member.
    virtual void DoFieldExchange();
    // Sets every member to its unset value.
    virtual void SetFieldsVoid();
    // The default database file name.
    virtual QString GetDefaultConnect() const { return QStringLiteral("Orvo.mdb"); }
    // The bracketed table name.
    virtual QString GetDefaultSQL() const { return QLatin1Char('[') + m_strTableName + QLatin1Char(']'); }

    // Builds the statement of the next Open: the one-shot statement when one is
    // set (and empties it), else the table's SELECT with filter and sort.
    QString BuildSelect();

    void SetFilter(const QString& filter, const QVariantList& params = QVariantList());
    void SetSort(const QString& sort) { m_strSort = sort; }
    QString GetFilter() const { return m_strFilter; }
    QVariantList GetFilterParams() const { return m_FilterParams; }
    QString GetSort() const { return m_strSort; }
    QString GetTableName() const { return m_strTableName; }
    int GetColumnCount() const { return m_nFields; }
    bool IsAdding() const { return m_bAdding; }
    CADODatabase* GetOrvoDatabase() const { return m_pDb; }
    // The text of the last INSERT or UPDATE that Update ran (or would have run).
    QString GetLastStatement() const { return m_strLastStatement; }

    // The filter (the condition without WHERE) and its bound values; the sort
    // (the column list without ORDER BY).
    QString m_strFilter;
    QVariantList m_FilterParams;
    QString m_strSort;

protected:
    // Rules of a column beyond its kind.
    enum EColumnFlags : unsigned {
        ColNone = 0,
        // Unset text written as "0" by an INSERT (code columns).
        ColCodeText = 1u << 0,
        // INSERT writes the constant 0 and no UPDATE writes the column.
        ColInsertZero = 1u << 1,
        // INSERT formats the number with a blank before a non-negative value ("% d", "% f").
        ColSpaced = 1u << 2,
        // Read with GetFieldValueLong rather than GetFieldValueInt.
        ColLong = 1u << 3,
    };

    void BindText(const char* column, COrvoField<QString>& member, unsigned flags = ColNone);
    void BindInt(const char* column, COrvoField<int>& member, int unset, unsigned flags = ColNone);
    void BindDouble(const char* column, COrvoField<double>& member, unsigned flags = ColNone);
    // A yes/no column held as an integer: read as -1/0, written TRUE/FALSE.
    void BindBool(const char* column, COrvoField<int>& member);
    // A date stored as its whole day number.
    void BindDayNumber(const char* column, COrvoField<CDateTime>& member);
    // A date and time stored as its day number with the time as fraction.
    void BindDateTime(const char* column, COrvoField<CDateTime>& member);

    // Changes every row of the table at the next Update (single-row tables only).
    int EditAll();
    // Copies every column member of another recordset of the same class: set or
    // loaded members become assigned, unset ones stay unset.
    void CopyColumns(const COrvoRecordset& other);
    // Copies every column member with its state (copy constructors).
    void CopyColumnStates(const COrvoRecordset& other);

    QString m_strTableName;
    QString m_strSql; // one-shot statement
    QVariantList m_SqlParams;
    int m_nFields = 0;
    bool m_bAdding = false;
    CADODatabase* m_pDb;

private:
    enum class EKind { Text, Int, Double, Bool, DayNumber, DateTime };
    struct SColumn {
        QString name;
        EKind kind;
        unsigned flags;
        int unsetInt;
        void* member;
    };

    QString InsertStatement();
    QString UpdateItems() const;
    static QString SqlColumnName(const QString& name);
    QString FormatValue(const SColumn& column, bool forInsert) const;
    bool IsColumnAssigned(const SColumn& column) const;

    std::vector<SColumn> m_columns;
    // The index of each member's column in the rows of the statement read (-1: none), and the
    // statement and column count they were found for.
    std::vector<int> m_ColunasLidas;
    QString m_strConsultaColunas;
    int m_nColunasConsulta = -1;
    bool m_bAllRows = false;
    QString m_strLastStatement;
};

// A text member's value, empty when it is unset (COrvoRecordset::Texto), for the loaders.
inline QString Texto(const QString& valor) {
    return COrvoRecordset::Texto(valor);
}
