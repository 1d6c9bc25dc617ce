// Term contents and group rows: the statements of the lesson operations that change tables.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADOTransaction.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/TabelasEpoca.h"

bool TabHora::ApagaTabelasEpoca(int numEpoca, bool parametrosECores) {
    try {
        // A savepoint when the caller has a transaction open: its own work is not undone here.
        CADOTransaction transaccao(BD());
        const size_t n = parametrosECores ? tabelas_epoca::TabelasEpoca.size() : tabelas_epoca::TabelasSempre;
        for (size_t i = 0; i < n; ++i)
            ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE NumEpoca=?")
                           .arg(QLatin1String(tabelas_epoca::TabelasEpoca[i])),
                       {numEpoca});
        transaccao.Commit();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    return true;
}

bool TabHora::ApagaDiscGrupo(GrupoDisc* grupo, DiscAtrib* disc) {
    if (!grupo || !disc)
        return false;
    try {
        ExecutaSQL(QStringLiteral("DELETE FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND NomeGrupo=? AND "
                                  "Turma=? AND Disciplina=? AND TipoAula=? AND NumDivisao=?"),
                   {m_pEpoca ? m_pEpoca->GetNumEpoca() : 0, grupo->GetNome(),
                    disc->GetTurma() ? disc->GetTurma()->GetNome() : QString(), disc->GetSiglaDisciplina(),
                    disc->GetTipoAula().GetSigla(), disc->GetNumDivisao()});
    } catch (const CADOException& e) {
        ShowErrorBox(QStringLiteral("Erro no acesso das tabelas relacionadas.\n"), e.GetErrorMessage(),
                     QString());
        return false;
    }
    grupo->RemoveDiscAtrib(disc);
    if (grupo->GetMembros().empty() && m_pSolucao)
        m_pSolucao->RemoveGrupoDisc(grupo->GetNome(), true);
    return true;
}
