#pragma once

#include <QString>

#include <vector>

class TabHora;

// Every column of the school's tables that names another record, in one list: the table, the
// column, the kind of record it names, whether it names it by number or by text, whether the table
// keeps its rows per term or for every term, and what deleting the named record does to the row.
// The code-mapping tables that a platform import makes are in it where they map a platform's code
// to a school's record (a database that has none of them simply has no such rows); the platform's
// own list of class siglas names no record of the school and goes only with its term.
//
// The renames and deletes of every kind of record go through this list, inside the transaction of
// the command that asked for them, after the command's own check has let them through (a record
// in use is refused where the check says so, in its own words):
//   - a delete removes the rows that belong to the record (its legend, its forbidden hours, its
//     class-director row, a term's rows and code mappings) and clears a reference that another
//     record's row holds (a preferred room, a meeting room, a director or a secretary: '' or 0);
//   - a rename of a record named by its text rewrites every row that names it, in every term.
// Nothing is left naming a record that is gone, nor a record by a name it no longer has, so that a
// record made later with that number or that name inherits nothing.
class ReferenciasRegistos {
public:
    // The kinds of record that rows name. A term and a calendar week are both an "Epocas" row,
    // named by its number; a subject group is named by its name within one term.
    enum Tipo {
        Sala,
        TipoSala,
        Docente,
        GrupoDocentes,
        Categoria,
        Disciplina,
        GrupoDisciplinas,
        Curso,
        Turma,
        Epoca,
    };
    // What a delete of the named record does to a row that names it.
    enum Accao {
        ApagaLinha,  // the row belongs to the record and goes with it
        LimpaColuna, // the row is another record's: the column loses the reference ('' or 0)
    };
    struct Coluna {
        const char* tabela;
        const char* coluna;
        Tipo tipo;
        bool porNumero; // the record's number; otherwise its text (sigla, name)
        bool porEpoca;  // the table keeps its rows per term (NumEpoca); otherwise for every term
        Accao accao;
    };
    // A record as rows name it: its number, its text, and, for a subject group, its term.
    struct Chave {
        int numero = 0;
        QString texto;
        int numEpoca = 0;
        static Chave Numero(int numero) { return {numero, QString(), 0}; }
        static Chave Texto(const QString& texto, int numEpoca = 0) { return {0, texto, numEpoca}; }
    };

    // The list, each kind's columns in the order their statements run.
    static const std::vector<Coluna>& Lista();
    // The columns that name records of that kind.
    static std::vector<Coluna> Colunas(Tipo tipo);

    // Every row that names the record goes or loses the reference, in every term. Runs inside the
    // caller's transaction; a database error reaches the caller.
    static void Apaga(TabHora& tab, Tipo tipo, const Chave& chave);
    // Every row that names the record by the old text names it by the new one, in every term (a
    // subject group: in its term). Nothing when the texts are the same; a letter-case change is
    // written. Runs inside the caller's transaction; a database error reaches the caller.
    static void Renomeia(TabHora& tab, Tipo tipo, const QString& antigo, const QString& novo,
                         int numEpoca = 0);

private:
    // Whether the table is there: a code-mapping table exists only once an import made it.
    static bool Existe(TabHora& tab, const char* tabela);
};
