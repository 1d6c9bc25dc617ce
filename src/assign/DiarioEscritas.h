#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <map>
#include <vector>

class CADODatabase;

// The rows that one assignment command's Do changed, as they were before: each write of the Do
// first keeps the rows of its table that its key selects (table, filter, bound values). Putting
// them back, the last kept first, leaves every table exactly as before the Do, whatever the Do
// wrote in between: the Undo of "A&nular" restores the rows that were there rather than writing
// the model's state over them (which would add rows that were never there, or change stored
// values the model keeps in another form).
//
// Values are kept as the database stores them (no conversion by declared type), so that they go
// back unchanged.
class CDiarioEscritas {
public:
    // Keeps the rows of the table that the filter selects (a WHERE clause with "?" markers). The
    // table name and the filter are the caller's constants, never outside text. A database error
    // reaches the caller.
    void Guarda(CADODatabase* db, const QString& tabela, const QString& filtro, const QVariantList& valores);
    // Puts the kept rows back, the last kept first: the rows the filter selects now are deleted
    // and the kept ones inserted. Each image's statements go to escreve, which runs them (in one
    // transaction; after a failure it runs no more).
    void Repoe(CADODatabase* db, const std::function<void(const std::function<void()>&)>& escreve) const;
    bool IsVazio() const { return m_Imagens.empty(); }
    void Limpa();

private:
    struct SImagem {
        QString tabela;
        QString filtro;
        QVariantList valores;
        QStringList colunas;
        std::vector<QVariantList> linhas;
    };
    // The table's columns as the open database has them, read once per table.
    const QStringList& Colunas(CADODatabase* db, const QString& tabela);
    static void RepoeImagem(CADODatabase* db, const SImagem& imagem);

    std::vector<SImagem> m_Imagens;
    std::map<QString, QStringList> m_Colunas;
};
