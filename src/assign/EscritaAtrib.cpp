/*
 * Groups database writes into one transaction per outermost run. A nesting level counts the open
 * runs; Escreve opens the transaction at the first write, and Termina at level zero commits or
 * rolls back. While the transaction is open, message boxes and the store's deferred memory changes
 * are held, and Termina releases them in that order once the outcome is known. A failure flag,
 * cleared when an outermost run starts, blocks further writes and forces the rollback.
 */
#include "assign/EscritaAtrib.h"

#include "assign/DiarioEscritas.h"
#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "platform/MessageHandler.h"
#include "store/AlteracoesAdiadas.h"
#include "store/TabHora.h"

#include <utility>
#include <vector>

// Stands in for the message handler while a write transaction is open: the boxes are kept, in
// order, and shown through the handler it replaced once the transaction has ended. Questions and
// the errors of worker threads pass straight on.
class CCaixasAdiadas : public CMessageHandler {
public:
    explicit CCaixasAdiadas(std::shared_ptr<CMessageHandler> seguinte) : m_Seguinte(std::move(seguinte)) {}

    void ShowError(const QString& texto) override { m_Caixas.push_back({Tipo::Erro, texto, QString(), 0}); }
    void ShowBox(const QString& texto, const QString& titulo, int icone) override {
        m_Caixas.push_back({Tipo::Caixa, texto, titulo, icone});
    }
    void ShowNotice(const QString& texto, int icone) override {
        m_Caixas.push_back({Tipo::Aviso, texto, QString(), icone});
    }
    int Ask(const QString& texto, int botoes) override { return m_Seguinte->Ask(texto, botoes); }
    int AskBox(const QString& texto, const QString& titulo, int botoes, int icone) override {
        return m_Seguinte->AskBox(texto, titulo, botoes, icone);
    }
    void NotifyError(const QString& texto) override { m_Seguinte->NotifyError(texto); }
    int ChooseOverlap(int dialogo, const QStringList& aulas) override {
        return m_Seguinte->ChooseOverlap(dialogo, aulas);
    }
    void Beep(int tipo) override { m_Seguinte->Beep(tipo); }

    void Mostra() {
        for (const Caixa& c : m_Caixas) {
            switch (c.tipo) {
            case Tipo::Erro:
                m_Seguinte->ShowError(c.texto);
                break;
            case Tipo::Caixa:
                m_Seguinte->ShowBox(c.texto, c.titulo, c.icone);
                break;
            case Tipo::Aviso:
                m_Seguinte->ShowNotice(c.texto, c.icone);
                break;
            }
        }
        m_Caixas.clear();
    }

private:
    enum class Tipo { Erro, Caixa, Aviso };
    struct Caixa {
        Tipo tipo;
        QString texto;
        QString titulo;
        int icone;
    };
    std::shared_ptr<CMessageHandler> m_Seguinte;
    std::vector<Caixa> m_Caixas;
};

CEscritaAtrib::CEscritaAtrib(TabHora* tabHora) : m_pTabHora(tabHora) {}

CEscritaAtrib::~CEscritaAtrib() {
    // Any level still open is closed unconfirmed, so an open transaction is rolled back and the
    // message handler restored.
    while (m_nNivel > 0)
        Termina(false);
}

bool CEscritaAtrib::IsGravavel() const {
    const CADODatabase* db = m_pTabHora ? m_pTabHora->GetDatabase() : nullptr;
    return db && db->IsWritable();
}

bool CEscritaAtrib::VerificaGravavel() const {
    // Without a store there is nothing to write to.
    return m_pTabHora && m_pTabHora->VerificaAlteracao();
}

CEscritaAtrib::CCaixasNoFim::CCaixasNoFim()
    : m_Caixas(std::make_shared<CCaixasAdiadas>(CMessageHandler::Current())) {
    m_Anterior = CMessageHandler::Install(m_Caixas);
}

CEscritaAtrib::CCaixasNoFim::~CCaixasNoFim() {
    // The earlier handler is put back before the boxes are shown. If that one is itself a
    // collecting handler, the boxes are kept again, in order, for the outer scope.
    CMessageHandler::Install(std::move(m_Anterior));
    m_Caixas->Mostra();
}

CEscritaAtrib::CExecucao::CExecucao(CEscritaAtrib& escrita) : m_Escrita(escrita) {
    m_Escrita.Inicia();
}

CEscritaAtrib::CExecucao::~CExecucao() {
    if (!m_bTerminada)
        m_Escrita.Termina(false);
}

bool CEscritaAtrib::CExecucao::Termina(bool confirmar) {
    if (m_bTerminada)
        return false;
    // Set before the call, so that the destructor cannot lower the level a second time, even if
    // the call throws.
    m_bTerminada = true;
    return m_Escrita.Termina(confirmar);
}

void CEscritaAtrib::Inicia() {
    if (m_nNivel++ == 0) {
        m_bFalhada = false;
        // The connection is remembered so that the operation is ended on the same one it was
        // started on.
        m_pOperacao = m_pTabHora ? m_pTabHora->GetDatabase() : nullptr;
        if (m_pOperacao)
            m_pOperacao->IniciaOperacao();
    }
}

bool CEscritaAtrib::Termina(bool confirmar) {
    if (m_nNivel == 0)
        return !m_bFalhada;
    // An inner level reports whether the run has failed so far; the commit or rollback waits for
    // the outermost.
    if (--m_nNivel > 0)
        return !m_bFalhada;
    // The guard ends the connection's operation on each way out of the function, exceptions
    // included, and after the boxes and deferred changes below. It refers to the member itself, so
    // the member is cleared too.
    struct SFimOperacao {
        CADODatabase*& db;
        ~SFimOperacao() {
            if (db)
                db->TerminaOperacao();
            db = nullptr;
        }
    } fimOperacao{m_pOperacao};
    bool confirmada = confirmar && !m_bFalhada;
    if (m_bAberta) {
        CADODatabase* db = m_pTabHora->GetDatabase();
        try {
            if (confirmada)
                db->CommitTrans();
            else
                db->RollbackTrans();
        } catch (const CADOException& e) {
            // The collecting handler is still installed here, so this box is kept and shown below
            // with the others. A failed commit then counts as a rollback: the deferred changes are
            // not applied and the result is false.
            ShowErrorBox(e.GetErrorMessage(), QString(), QString());
            confirmada = false;
            try {
                db->RollbackTrans();
            } catch (const CADOException&) {
                // The engine has ended the transaction itself; nothing of it stays.
            }
        }
        m_bAberta = false;
        CMessageHandler::Install(std::move(m_Anterior));
        std::shared_ptr<CCaixasAdiadas> caixas = std::move(m_Caixas);
        caixas->Mostra();
        std::unique_ptr<CAlteracoesAdiadas> alteracoes = std::move(m_Alteracoes);
        // Without a commit the deferred changes are destroyed unapplied, so memory does not move
        // ahead of the database.
        if (confirmada && alteracoes)
            alteracoes->Aplica();
    }
    // The flag is read again because a failure registered while the boxes were shown or the
    // changes applied must also make the result false.
    const bool feita = confirmada && !m_bFalhada;
    m_bFalhada = false;
    return feita;
}

void CEscritaAtrib::AbreTransaccao() {
    if (m_bAberta)
        return;
    CADODatabase* db = m_pTabHora ? m_pTabHora->GetDatabase() : nullptr;
    if (!db)
        throw CADOException(0, QStringLiteral("A base de dados não está aberta."));
    // Begun before anything else is set: if this throws, m_bAberta is still false, so Termina has
    // no transaction to end and no handler to restore.
    db->BeginTrans();
    m_bAberta = true;
    m_Alteracoes = std::make_unique<CAlteracoesAdiadas>(*m_pTabHora);
    m_Caixas = std::make_shared<CCaixasAdiadas>(CMessageHandler::Current());
    m_Anterior = CMessageHandler::Install(m_Caixas);
}

void CEscritaAtrib::RegistaFalha(const QString& texto) {
    ShowErrorBox(texto, QString(), QString());
    m_bFalhada = true;
}

bool CEscritaAtrib::Escreve(const std::function<void()>& instrucoes) {
    if (m_nNivel == 0) {
        // Outside a run the function opens one and calls itself; the level is then 1, so the inner
        // call goes on to the write below.
        CExecucao execucao(*this);
        const bool escrita = Escreve(instrucoes);
        // Termina stands first in the condition so that it is called even when the write failed.
        return execucao.Termina() && escrita;
    }
    if (!PodeEscrever())
        return false;
    try {
        AbreTransaccao();
        instrucoes();
        return true;
    } catch (const CADOException& e) {
        // Database errors stop here and become a failed run. Other exceptions pass through to the
        // enclosing CExecucao, whose destructor ends its level unconfirmed.
        RegistaFalha(e.GetErrorMessage());
        return false;
    }
}

void CEscritaAtrib::Guarda(const QString& tabela, const QString& filtro, const QVariantList& valores) {
    // Nothing is kept when the write itself would be refused. An error while reading the rows is
    // thrown to the surrounding Escreve, so the rows are not changed without their copy.
    if (m_pDiario && m_pTabHora && PodeEscrever())
        m_pDiario->Guarda(m_pTabHora->GetDatabase(), tabela, filtro, valores);
}

void CEscritaAtrib::Repoe(const CDiarioEscritas& diario) {
    CADODatabase* db = m_pTabHora ? m_pTabHora->GetDatabase() : nullptr;
    if (!db)
        return;
    // The result of each Escreve can be dropped: after a failure the flag makes the following
    // calls return before running their statements. A run must be open around this call, as
    // otherwise each image would get a transaction of its own.
    diario.Repoe(db, [this](const std::function<void()>& instrucoes) { Escreve(instrucoes); });
}

bool CEscritaAtrib::Junta() {
    // Outside a run the store operation makes its own transaction; inside, an empty write begins
    // the run's.
    return m_nNivel == 0 || Escreve([] {});
}

void CEscritaAtrib::Falhou() {
    // Later writes are refused from here on, and the outermost Termina rolls back.
    m_bFalhada = true;
}
