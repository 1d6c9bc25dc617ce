#pragma once

#include <QString>

#include <vector>

// The columns of the tables by the labels of the fields that edit them, as the forms and the pages
// show those labels (without their mnemonic and colon): how a question about a column names it
// (another program changed "Grau Académico" since this program read it). The store knows no form:
// this one table for every writer stands beside them, and the windows' tests hold it against the
// labels the forms show.
class CRotulosColunas {
public:
    struct SRotulo {
        const char* tabela;
        const char* coluna;
        const char* rotulo;
        // The page of the sheet that holds the field where the sheet shows one label on several
        // pages ("Tempos não letivos" of the classes, the teachers and the rooms); null otherwise.
        const char* pagina;
    };

    static const std::vector<SRotulo>& Todos();
    // The column as a question names it: its field's label, with the page where one is given
    // ("Total de furos (Turmas)"); a column no field edits by its own name in words ("Peso Turma
    // Distri Uniforme").
    static QString Nome(const QString& tabela, const QString& coluna);
};
