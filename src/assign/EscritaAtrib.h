#pragma once

#include <QString>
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
// operation: a command's Do with its parts, the rows an undo ("A&nular") puts back, the write of
// the edit buffer, a record operation of the forms, the replication over the calendar weeks.
//
// The transaction is begun at the run's first write, not at the run's start, so that a question
// asked before any write (the incompatible-hours question) holds no lock of the shared file. Store
// operations called meanwhile join it (their levels become savepoints). While it is open no box is
// shown: the error boxes raised meanwhile are kept and shown once the transaction has ended.
//
// The memory changes that store operations defer to their commit (TabHora::DepoisDoCommit) wait for
// the run's: they are made once it has committed, and dropped when it rolls back.
//
// A run stops writing at its first failure (the error is shown once, after the rollback) and tells
// its caller, which puts memory back or leaves it as it was: the database holds the whole
// operation or none of it. Writes outside a run make a run of their own.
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
        explicit CExecucao(CEscritaAtrib& escrita);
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
    // A write of the run failed (its box is kept for the end of the run).
    bool IsFalhada() const { return m_bFalhada; }

    // Keeps the error boxes raised in its scope and shows them, in order, when it ends: a command
    // whose write failed says so once memory, and the windows that show it, are back as the
    // database holds them. Scopes nest; the outermost shows.
    class CCaixasNoFim {
    public:
        CCaixasNoFim();
        CCaixasNoFim(const CCaixasNoFim&) = delete;
        CCaixasNoFim& operator=(const CCaixasNoFim&) = delete;
        ~CCaixasNoFim();

    private:
        std::shared_ptr<CCaixasAdiadas> m_Caixas;
        std::shared_ptr<CMessageHandler> m_Anterior;
    };

    // Runs the statements of one write operation in the run's transaction. False when writes are
    // off, the run failed already, or a database error was raised (kept for display).
    bool Escreve(const std::function<void()>& instrucoes);
    // Before calling a store operation that opens a transaction level of its own: the run's
    // transaction is begun so that the operation joins it. False when nothing may be written.
    bool Junta();
    // The store operation called after Junta answered false: it has shown its own error.
    void Falhou();

    // While set, writes do nothing: the compensating Undo of a failed Do runs in memory only, and
    // so does the Undo of "A&nular", whose rows have come back from the command's journal.
    void SetDesligada(bool desligada) { m_bDesligada = desligada; }
    bool IsDesligada() const { return m_bDesligada; }

    // The journal of the command whose Do runs (none: nothing is kept). A write operation calls
    // Guarda, inside its Escreve, before it changes the rows of a key.
    void SetDiario(CDiarioEscritas* diario) { m_pDiario = diario; }
    void Guarda(const QString& tabela, const QString& filtro, const QVariantList& valores);
    // Puts the journal's rows back in the run's transaction; the first image that fails ends it.
    void Repoe(const CDiarioEscritas& diario);

private:
    void Inicia();
    bool Termina(bool confirmar);
    bool PodeEscrever() const { return !m_bDesligada && !m_bFalhada; }
    void AbreTransaccao();
    void RegistaFalha(const QString& texto);

    TabHora* m_pTabHora = nullptr;
    // The connection whose operation the outermost run is (CADODatabase::IniciaOperacao): its
    // writes wait for another program's lock once in all.
    CADODatabase* m_pOperacao = nullptr;
    int m_nNivel = 0;
    bool m_bFalhada = false;
    bool m_bDesligada = false;
    bool m_bAberta = false;
    CDiarioEscritas* m_pDiario = nullptr;
    std::shared_ptr<CCaixasAdiadas> m_Caixas;
    std::shared_ptr<CMessageHandler> m_Anterior;
    std::unique_ptr<CAlteracoesAdiadas> m_Alteracoes;
};
