#pragma once

#include "db/DbUtil.h"
#include "store/LinhasLidas.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

class CADODatabase;
class TEpoca;

// One save's check of what it writes against what another program has committed since this
// program read it. The save runs in passes, each in one transaction: before it writes a cell it
// asks Decide, and before ActualizaColunasAlteradas writes a row's columns the check is asked
// (PodeEscrever, installed on the connection for the pass); what another program changed there is
// neither written nor lost, but listed. A pass that found nothing commits; one that found
// something is rolled back by the save, which asks once (Pergunta) and, to write over it, takes
// what is there now as read (Aceita) and runs again.
//
// That nobody else committed at all is told cheaply: SQLite's data version of the connection
// changes only when another connection commits. In the multi-user mode every user commits, so the
// rows themselves are compared.
class CVerificacaoGravacao : public CVerificadorEscrita {
public:
    enum EDecisao { Escreve, Salta, Conflito };

    // versaoLida: the connection's data version when the program first read the database; none
    // (unknown) compares every row.
    CVerificacaoGravacao(CADODatabase* db, CLinhasLidas* lidas, std::optional<qint64> versaoLida);

    // A pass begins, inside its transaction: whether another connection has committed since the
    // program read the database. A database error reaches the caller.
    void IniciaPassagem();
    // A cell of the timetable `dono` (its name as the question shows it) about to be written into
    // term `epoca`: Escreve when this program changed it and nobody else has since it was read;
    // Salta when this program did not change it, or the database holds it already; Conflito
    // (listed) otherwise. A database error reaches the caller.
    EDecisao Decide(CLinhasLidas::ETabela t, const TEpoca* epoca, const CLinhasLidas::SCelula& celula,
                    const QString& dono);
    bool PodeEscrever(CADODatabase* db, const QString& tabela, const ColunasValores& chave,
                      const ColunasValores& antes, const ColunasValores& depois) override;
    // The rows under `chave` of a table that holds no cells (a class's subject groups), about to be
    // made to hold, in column `coluna`, this program's values `meus` instead of those it read
    // (`lidos`), in term `epoca`, where they hold `actuais` now (each list in any order): Escreve
    // when they hold what was read, or what the user chose to write over; Salta when they hold
    // this program's values already; Conflito (listed as `descricao`) otherwise.
    EDecisao DecideLinhas(const TEpoca* epoca, const QString& tabela, const ColunasValores& chave,
                          const QString& coluna, const QVariantList& lidos, const QVariantList& meus,
                          const QVariantList& actuais, const QString& descricao);
    // The end of a pass: none when it found what another program changed (the pass must roll
    // back); else what makes the rows held follow the cells this pass found written as it would
    // write them, to run once it has committed (its own writes the rows held take at the commit).
    std::optional<std::function<void()>> ConcluiPassagem();

    bool TemConflitos() const { return !m_Conflitos.empty(); }
    // The question about the conflicts of the last pass.
    QString Pergunta() const;
    // What the conflicts of the last pass found there now counts as read: the next pass writes
    // over it.
    void Aceita();

private:
    struct SConflito {
        QString descricao;
        std::function<void()> aceita;
    };
    // The term's rows of a table now, by cell, read once per pass.
    using SActuais = std::unordered_map<QString, CLinhasLidas::Linhas>;

    const SActuais& Actuais(CLinhasLidas::ETabela t);
    // Whether the save writes into the term whose rows were read (another term's are written as
    // they are).
    bool EpocaLida(const TEpoca* epoca) const;

    CADODatabase* m_pDb;
    CLinhasLidas* m_pLidas;
    std::optional<qint64> m_nVersaoLida;
    bool m_bOutroGravou = true;
    std::map<CLinhasLidas::ETabela, SActuais> m_Actuais;
    std::vector<SConflito> m_Conflitos;
    // Cells the database held as this program has them: they count as read once the pass commits.
    struct SIgual {
        CLinhasLidas::ETabela tabela;
        QString celula;
        CLinhasLidas::Linhas linhas;
    };
    std::vector<SIgual> m_Iguais;
    // Column values another program wrote that the user chose to write over, by table, row and column.
    std::map<QString, QString> m_Aceites;
};
