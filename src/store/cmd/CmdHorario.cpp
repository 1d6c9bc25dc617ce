#include "store/cmd/CmdHorario.h"

#include "db/ADOException.h"
#include "db/tables/GrupoDiscSet.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/DocumentoHorario.h"

#include "store/TabHora.h"
#include <algorithm>

#include <algorithm>
#include <vector>

CCmdHorario::CCmdHorario(TabHora* tab, int dia, int hora, int numHoras)
    : m_pTabHora(tab), m_nDia(dia), m_nHora(hora), m_nNumHoras(numHoras) {}

CCmdHorario::~CCmdHorario() = default;

bool CCmdHorario::IsHoraMostrada(int hora) const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return epoca && epoca->IsHoraMarcada(hora);
}

void CCmdHorario::GuardaDocumento(CDocumentoHorario* doc) {
    m_pDoc = doc;
    m_bModificado = doc && doc->IsModified();
}

void CCmdHorario::Termina() {
    if (m_pDoc) {
        if (!m_bModificado)
            m_pDoc->RepoeModificado(false);
        m_pDoc->SelecionaHoraViews(m_nDia, m_nHora);
    }
    m_pTabHora->UpdateHorarioViews(nullptr);
}

bool CCmdHorario::RepoeGrupo(DiscAtrib* disc, const QString& nomeGrupo, bool mesmaSala) {
    CSolucaoHorario* solucao = m_pTabHora->GetSolucao();
    if (!solucao || !disc)
        return false;
    GrupoDisc* grupo = m_pTabHora->GetGrupoDiscPorNome(nomeGrupo);
    if (!grupo) {
        grupo = new GrupoDisc(std::vector<DiscAtrib*>(), nomeGrupo, mesmaSala);
        solucao->AddGrupoDisc(grupo);
    }
    const auto& membros = grupo->GetMembros();
    if (std::find(membros.begin(), membros.end(), disc) == membros.end())
        grupo->AddDiscAtrib(disc);

    const TEpoca* epoca = m_pTabHora->GetEpoca();
    try {
        CGrupoDiscSet rs(m_pTabHora->GetDatabase());
        const QVariantList chave{epoca ? epoca->GetNumEpoca() : 0,
                                 nomeGrupo,
                                 disc->GetTurma() ? disc->GetTurma()->GetNome() : QString(),
                                 disc->GetSiglaDisciplina(),
                                 disc->GetTipoAula().GetSigla(),
                                 disc->GetNumDivisao()};
        rs.SetFilter(
            QStringLiteral(
                "NumEpoca=? AND NomeGrupo=? AND Turma=? AND Disciplina=? AND TipoAula=? AND NumDivisao=?"),
            chave);
        rs.Open();
        if (rs.IsEof()) {
            rs.AddNew();
            rs.m_NumEpoca = chave[0].toInt();
            rs.m_NomeGrupo = nomeGrupo;
            rs.m_Turma = chave[2].toString();
            rs.m_Disciplina = chave[3].toString();
            rs.m_TipoAula = chave[4].toString();
            rs.m_NumDivisao = chave[5].toInt();
            rs.m_MesmaSala = mesmaSala ? 1 : 0;
            rs.Update();
        }
    } catch (const CADOException& e) {
        ShowErrorBox(QStringLiteral("Erro na Base de dados ao realizar a operação de 'Anular'. "),
                     e.GetErrorMessage(), QString());
        return false;
    }
    return true;
}

bool CCmdHorario::Nomeia(const TemHorario* horario) const {
    if (!horario)
        return false;
    std::vector<const TemHorario*> horarios;
    Nomeados(horarios);
    return std::find(horarios.begin(), horarios.end(), horario) != horarios.end();
}

void CCmdHorario::Nomeados(std::vector<const TemHorario*>&) const {}
