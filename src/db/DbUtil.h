#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

class CADODatabase;
class CDateTime;
class TEpoca;

// Small text, SQL, date and file-name helpers shared by the whole program.

// Doubles every single quote of the text in place; returns the number of quotes doubled.
int QuoteSql(QString& text);
// A copy of the text with its single quotes doubled, for a pinned statement text.
QString QuotedSql(const QString& text);
// A table or column name of the program's own in brackets ([1Sec], [NumEpoca]); never outside text.
QString NomeSql(const QString& nome);

// A row's columns (the program's own names) and their values.
using ColunasValores = std::vector<std::pair<QString, QVariant>>;

// Writes into the rows that `chave` names (each column equal to its value; empty: every row)
// only the columns of `depois` whose value differs from that column's value in `antes` (a column
// `antes` lacks counts as changed; SQL NULL differs from every value): one UPDATE, or nothing at
// all when no column differs. What a write leaves alone keeps its stored bytes. Answers whether
// it wrote. Database errors reach the caller as CADOException, and so does a write that finds no
// row under `chave` (another program deleted it): "Impossivel Alterar. Registo não existe.".
bool ActualizaColunasAlteradas(CADODatabase* db, const QString& tabela, const ColunasValores& chave,
                               const ColunasValores& antes, const ColunasValores& depois);

// What a writing operation asks before ActualizaColunasAlteradas writes columns over a row. The
// store installs one on its connection for each save (Instala), so that no column another program
// has committed since this program read it is written over unasked; false leaves the row alone
// (the check has noted why). `antes` and `depois` hold the columns about to be written only.
class CVerificadorEscrita {
public:
    virtual ~CVerificadorEscrita() = default;
    virtual bool PodeEscrever(CADODatabase* db, const QString& tabela, const ColunasValores& chave,
                              const ColunasValores& antes, const ColunasValores& depois) = 0;
    // The check installed on the connection on this thread, or null.
    static CVerificadorEscrita* Do(CADODatabase* db);

    // Installs a check on a connection for a scope, on this thread; the one before comes back after.
    class Instala {
    public:
        Instala(CADODatabase* db, CVerificadorEscrita* verificador);
        Instala(const Instala&) = delete;
        Instala& operator=(const Instala&) = delete;
        ~Instala();

    private:
        CADODatabase* m_pDbAnterior;
        CVerificadorEscrita* m_pAnterior;
    };
};

// The connection's PRAGMA data_version: it changes when, and only when, another connection has
// committed to the file since the last time it was asked. A database error reaches the caller.
qint64 VersaoDados(CADODatabase* db);

// A stored value in the form in which two reads of one datum compare equal: NULL, an empty text and
// the number 0 are all empty; numbers by value; texts as written, letter case included (SQLite
// stores the case it is given, so a text that differs only in case is another value).
QString ValorComparavel(const QVariant& valor);
// A key value (a record's key, or a value that names another record) in comparable form: as
// ValorComparavel, with the ASCII letters of a text in one case, as the schema's text columns
// compare (COLLATE NOCASE).
QString ChaveComparavel(const QVariant& valor);

// The rows of a table under the common columns (the term, for instance) made to hold `depois`,
// writing only what differs from `antes` (the rows they hold now): rows are matched by their first
// nChave columns; a row only `antes` has is deleted, one only `depois` has is inserted, one both
// have gets the columns that differ (ActualizaColunasAlteradas). Database errors reach the caller.
void GravaLinhasAlteradas(CADODatabase* db, const QString& tabela, const ColunasValores& comuns,
                          size_t nChave, const std::vector<ColunasValores>& antes,
                          const std::vector<ColunasValores>& depois);

// The rows under `onde` (each column equal to its value), with the columns asked, as stored, in
// the order of the column `ordem`. Database errors reach the caller.
std::vector<ColunasValores> LeLinhas(CADODatabase* db, const QString& tabela, const QStringList& colunas,
                                     const ColunasValores& onde, const QString& ordem);

// The first free number of an integer column: walking the distinct values in
// ascending order from n = 1, the first value above n ends the walk, any other
// makes n value + 1. Values 1, 2, 3, 5 give 4; no rows give 1. The table and
// column are the program's own names, never outside text. Database errors reach
// the caller as CADOException.
int GetFirstFreeNumber(CADODatabase* db, const QString& table, const QString& column);

// Whether two texts are one key as the schema compares its text columns (COLLATE NOCASE): equal
// once the ASCII letters are folded to one case. SQLite folds no other letter: "Ç" and "ç" are
// two keys.
bool MesmaChave(const QString& a, const QString& b);

// "?, ?, ?": the placeholders of count bound values, for an IN list or a VALUES row.
QString SqlPlaceholders(qsizetype count);

// The text with each of < > : | ? * / \ replaced by '_'.
QString MakeValidFileName(const QString& text);

// The upper-cased initials of the words of a name: "alfa joão  da gama" gives "AJDG".
QString GetInitials(const QString& name);

// Reads a date, a date and time, or a time typed as text: the Portuguese forms
// (05/03/2024, 5-3-2024 14:30, ...), the ISO form (2024-03-05 14:30:00) and the
// forms of the user's locale. On success the date is written, valid, and the
// result is true; otherwise the date is left as it was.
bool StringToDate(const QString& text, CDateTime& date);

// Splits lines of "left<separator>right" into two lists; returns the number of lines split.
int SplitColumns(const QString& text, QChar separator, QStringList& left, QStringList& right);

// The value of "Data Source" in a connection string, up to its ";": the empty
// text when either is missing.
QString GetDataSource(const QString& connectionString);

// The current term of the running program. The owner of the data store
// registers itself once a term is loaded (and unregisters with null before it
// goes away); until then the accessors give their empty values.
class CCurrentEpocaSource {
public:
    virtual ~CCurrentEpocaSource() = default;
    virtual TEpoca* GetCurrentEpoca() const = 0;
    virtual double GetCreditosNoite() const = 0;
    virtual int GetInicioNoite() const = 0;

    static void Register(CCurrentEpocaSource* source);
    static CCurrentEpocaSource* Registered();
};

// The current term; null when no data store or no term is there.
TEpoca* GetCurrentEpoca();
// Creditos_Noite of the current term; 0 without one.
double GetCreditosNoite();
// The first night hour of the current term; -1 without a term or when it has no night.
int GetInicioNoite();
