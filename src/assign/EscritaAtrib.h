#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class CADODatabase;
class CAlteracoesAdiadas;
class CCaixasAdiadas;
class CDiarioEscritas;
class CMessageHandler;
class TabHora;

// The database writes of the assignment document, one transaction per run. A run is one user
// operation: a command's Do with its parts, the Undo of "A&nular", the write of the edit buffer,
// a record operation of the forms, the replication over the calendar weeks.
//
// The transaction is begun at the run's first write, not at the run's start, so that a question
// asked before any write (the incompatible-hours question) holds no lock of the shared file. Store
// operations called meanwhile join it (their levels become savepoints). While it is open no box is
// shown: the error boxes raised meanwhile are kept and shown once the transaction has ended.
//
// The memory changes that store operations defer to their commit (TabHora::DepoisDoCommit) wait for
// the run's: they are made once it has committed, and dropped when it rolls back.
//
// A strict run stops writing at its first failure (the error is shown once, after the rollback)
// and tells its caller, which puts memory back. A tolerant run (an Undo) shows each failure and
// goes on, committing what was written. Writes outside a run make a strict run of their own.
class CEscritaAtrib {
public:
    explicit CEscritaAtrib(TabHora* tabHora = nullptr);
    CEscritaAtrib(const CEscritaAtrib&) = delete;
    CEscritaAtrib& operator=(const CEscritaAtrib&) = delete;
    ~CEscritaAtrib();

    void SetTabHora(TabHora* tabHora) { m_pTabHora = tabHora; }

    // Whether the open database can be written at all (open, not read only).
    bool IsGravavel() const;
    // IsGravavel, else the store's refusal shown (TabHora::VerificaAlteracao).
    bool VerificaGravavel() const;

    // One run for a scope. Runs nest: the outermost one owns the transaction. A run left without
    // Termina (an exception) rolls back.
    class CExecucao {
    public:
        explicit CExecucao(CEscritaAtrib& escrita, bool tolerante = false);
        CExecucao(const CExecucao&) = delete;
        CExecucao& operator=(const CExecucao&) = delete;
        ~CExecucao();
        // At the outermost level the transaction commits when the run did not fail and confirmar
        // is set, and rolls back otherwise; then the kept boxes are shown. True when the run ended
        // committed (or wrote nothing) without a failure.
        bool Termina(bool confirmar = true);

    private:
        CEscritaAtrib& m_Escrita;
        bool m_bTerminada = false;
    };
    bool IsActiva() const { return m_nNivel > 0; }
    // A write of a strict run failed (its box is kept for the end of the run).
    bool IsFalhada() const { return m_bFalhada; }

    // Runs the statements of one write operation in the run's transaction. False when writes are
    // off, the strict run failed already, or a database error was raised (kept for display).
    bool Escreve(const std::function<void()>& instrucoes);
    // Before calling a store operation that opens a transaction level of its own: the run's
    // transaction is begun so that the operation joins it. False when nothing may be written.
    bool Junta();
    // The store operation called after Junta answered false: it has shown its own error.
    void Falhou();

    // While set, writes do nothing: the compensating Undo of a failed Do runs in memory only, and
    // so does the Undo of "A&nular", whose rows come back from the command's journal.
    void SetDesligada(bool desligada) { m_bDesligada = desligada; }
    bool IsDesligada() const { return m_bDesligada; }

    // The journal of the command whose Do runs (none: nothing is kept). A write operation calls
    // Guarda, inside its Escreve, before it changes the rows of a key.
    void SetDiario(CDiarioEscritas* diario) { m_pDiario = diario; }
    void Guarda(const QString& tabela, const QString& filtro, const QVariantList& valores);
    // Puts the journal's rows back, each image in a write of its own (a tolerant run goes on
    // after a failure).
    void Repoe(const CDiarioEscritas& diario);

private:
    void Inicia(bool tolerante);
    bool Termina(bool confirmar);
    bool PodeEscrever() const { return !m_bDesligada && !(m_bFalhada && !m_bTolerante); }
    void AbreTransaccao();
    void RegistaFalha(const QString& texto);

    TabHora* m_pTabHora = nullptr;
    // The connection whose operation the outermost run is (CADODatabase::IniciaOperacao): its
    // writes wait for another program's lock once in all, a tolerant run's too.
    CADODatabase* m_pOperacao = nullptr;
    int m_nNivel = 0;
    bool m_bTolerante = false;
    bool m_bFalhada = false;
    bool m_bDesligada = false;
    bool m_bAberta = false;
    CDiarioEscritas* m_pDiario = nullptr;
    // The failures the outermost run has said.
    QStringList m_FalhasDitas;
    std::shared_ptr<CCaixasAdiadas> m_Caixas;
    std::shared_ptr<CMessageHandler> m_Anterior;
    std::unique_ptr<CAlteracoesAdiadas> m_Alteracoes;
};
