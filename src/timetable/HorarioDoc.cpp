/*
 * Keeps the state that a timetable document's windows share: the bound store, timetable and
 * session, the modified mark, and the backup to return to. Init binds the document, and a kind's
 * InitDoc calls it before its session work. The modified mark has three sources, ordinary edits,
 * changes without undo and a moved legend, which two flags tell apart. FechaDocumento ends the
 * hold on the timetables and then runs the kind's closing work, where LibertaTurmas drops class
 * locks that nothing open needs.
 */
#include "timetable/HorarioDoc.h"

#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/ProfessorHorario.h"
#include "model/TemHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "session/Link.h"
#include "store/TabHora.h"
#include "timetable/OvWndHor.h"

#include <QPoint>

#include <algorithm>
#include <vector>

CHorarioDoc::CHorarioDoc(CDocTemplate* tmpl) : COrvoDoc(tmpl) {
    // Whoever clears the mark (a save, the window put back as stored) also ends the changes
    // without undo.
    connect(this, &COrvoDoc::modifiedChanged, this, [this](bool modificado) {
        if (!modificado)
            m_bAlteradoSemAnular = false;
    });
}

CHorarioDoc::~CHorarioDoc() = default;

void CHorarioDoc::Init(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo,
                       CLink* link) {
    m_pTabHora = tab;
    m_nDias = dias;
    m_nHoras = horas;
    m_nHorasMostradas = 0;
    // Hours count from 1 to horas, and the total stays 0 without a term. With horas 8 and marks on
    // hours 2 to 6, it ends at 5.
    const TEpoca* epoca = tab ? tab->GetEpoca() : nullptr;
    for (int h = 1; h <= horas; ++h)
        if (epoca && epoca->IsHoraMarcada(h))
            ++m_nHorasMostradas;
    m_pHorario = horario;
    SetTitle(titulo);
    m_pLink = link;
    // The registration answers through Detem on this document, so it is made only with both a
    // store and a timetable; a second Init replaces it.
    m_pAberto = tab && horario ? std::make_unique<CJanelasDetentoras::Registo>(
                                     tab->GetJanelasDetentoras(), CJanelasDetentoras::Horario,
                                     [this](const TemHorario* h) { return Detem(h); })
                               : nullptr;
}

// The backups count too, because restoring one brings back lessons that may name timetables the
// live grid no longer mentions.
bool CHorarioDoc::Detem(const TemHorario* horario) const {
    if (!horario || !m_pHorario)
        return false;
    if (CJanelasDetentoras::IsDaTurma(horario, m_pHorario))
        return true;
    if (m_pHorario->GetGrelha() && m_pHorario->GetGrelha()->Referencia(horario))
        return true;
    return (m_pCopia && m_pCopia->Referencia(horario)) ||
           (m_pCopiaApoio && m_pCopiaApoio->Referencia(horario));
}

void CHorarioDoc::InitDoc(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo,
                          CLink* link) {
    Init(tab, horario, dias, horas, titulo, link);
}

COvWndHor* CHorarioDoc::GetPrimeiraView() const {
    for (COrvoView* v : GetViews())
        if (auto* w = qobject_cast<COvWndHor*>(v))
            return w;
    return nullptr;
}

void CHorarioDoc::RefreshHorarioViews(COvWndHor* sender) {
    for (COrvoView* v : GetViews())
        if (auto* w = qobject_cast<COvWndHor*>(v); w && w != sender)
            w->RefreshCells();
}

void CHorarioDoc::SetModifiedFlag(bool modificado) {
    // An edit marks the window for itself, whatever the legend does after it.
    m_bSoLegenda = false;
    COrvoDoc::SetModifiedFlag(modificado);
}

void CHorarioDoc::RepoeModificado(bool modificado) {
    // An undo takes back edits, never the place the legend was dragged to.
    const bool legenda = !IsLegendaComoCopia();
    // The base setter is called directly, since this class's own would clear m_bSoLegenda. An undo
    // to the unmodified state with the legend moved gives false, false and true: the document
    // stays modified, with the legend recorded as the sole reason.
    COrvoDoc::SetModifiedFlag(modificado || m_bAlteradoSemAnular || legenda);
    m_bSoLegenda = !modificado && !m_bAlteradoSemAnular && legenda;
}

void CHorarioDoc::MarcaAlteracaoSemAnular() {
    m_bAlteradoSemAnular = true;
    m_bSoLegenda = false;
    COrvoDoc::SetModifiedFlag(true);
}

// An unmodified document whose legend moves becomes modified with m_bSoLegenda set, and moving the
// legend back clears the mark. An edit in between sets m_bSoLegenda to false, so moving it back
// then leaves the mark alone.
void CHorarioDoc::AvaliaLegenda() {
    if (!IsLegendaComoCopia()) {
        if (!IsModified()) {
            COrvoDoc::SetModifiedFlag(true);
            m_bSoLegenda = true;
        }
    } else if (m_bSoLegenda) {
        COrvoDoc::SetModifiedFlag(false);
    }
}

void CHorarioDoc::SelecionaHoraViews(int dia, int hora) {
    for (COrvoView* v : GetViews())
        if (auto* w = qobject_cast<COvWndHor*>(v))
            w->SelectHour(dia, hora);
}

void CHorarioDoc::GuardaCopia(const GrelhaSemanal* grelha) {
    m_pCopia = grelha ? std::make_unique<GrelhaSemanal>(*grelha) : nullptr;
    GuardaLegenda();
}

void CHorarioDoc::GuardaLegenda() {
    if (!m_pHorario)
        return;
    m_pHorario->GetPosicaoLegenda(m_nLegendaX, m_nLegendaY);
    if (const auto* professor = dynamic_cast<const ProfessorHorario*>(m_pHorario))
        m_sObservacoes = professor->GetObservacoes();
}

bool CHorarioDoc::IsLegendaComoCopia() const {
    if (!m_pHorario)
        return true;
    // Where the user sees the legend: a box shown stands where it was dragged, a place that reaches
    // the timetable only at a save or when the box is hidden.
    std::vector<QPoint> lugares;
    for (COrvoView* v : GetViews()) {
        int x = 0;
        int y = 0;
        if (auto* w = qobject_cast<COvWndHor*>(v); w && w->GetPosicaoLegendaMostrada(x, y))
            lugares.emplace_back(x, y);
    }
    if (lugares.empty()) {
        int x = 0;
        int y = 0;
        m_pHorario->GetPosicaoLegenda(x, y);
        lugares.emplace_back(x, y);
    }
    const QPoint copia(m_nLegendaX, m_nLegendaY);
    const auto* professor = dynamic_cast<const ProfessorHorario*>(m_pHorario);
    // One window is enough to differ: with the copy at (1, 1) and boxes shown at (1, 1) and (40,
    // 12), the result is false.
    return std::all_of(lugares.begin(), lugares.end(), [copia](QPoint p) { return p == copia; }) &&
           (!professor || professor->GetObservacoes() == m_sObservacoes);
}

void CHorarioDoc::RepoeLegenda() const {
    if (!m_pHorario)
        return;
    m_pHorario->RepoePosicaoLegenda(m_nLegendaX, m_nLegendaY);
    if (auto* professor = dynamic_cast<ProfessorHorario*>(m_pHorario))
        professor->SetObservacoes(m_sObservacoes);
}

void CHorarioDoc::GuardaCopiaApoio(const GrelhaSemanal* apoio) {
    m_pCopiaApoio = apoio ? std::make_unique<GrelhaSemanal>(*apoio) : nullptr;
}

bool CHorarioDoc::SaveModified() {
    COvWndHor* view = GetPrimeiraView();
    return view ? view->PerguntaFechar() : true;
}

void CHorarioDoc::OnExportar() {
    if (m_pHorario)
        m_pHorario->StartExport();
}

void CHorarioDoc::FechaDocumento() {
    if (m_bFechado)
        return;
    // Set before the closing work, so that the destructor's later call, or one made from within
    // that work, returns at once.
    m_bFechado = true;
    // A closed window holds nothing more.
    m_pAberto.reset();
    OnCloseDocument();
}

bool CHorarioDoc::PodeMarcar() const {
    return m_pLink && m_pHorario && !m_pLink->GetComputerName().isEmpty() &&
           !m_pLink->GetUserName().isEmpty() && m_pLink->GetId() > 0;
}

bool CHorarioDoc::PodeLibertar() const {
    return m_pLink && m_pHorario && m_pLink->GetId() > 0;
}

CSolucaoHorario* CHorarioDoc::GetSolucao() const {
    return m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
}

int CHorarioDoc::GetNumEpoca() const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return epoca ? epoca->GetNumEpoca() : 0;
}

// The closing window must have released its own class or teacher first, or that entry would keep
// its own locks. A class stays locked while it is open, while an open teacher has it, or while it
// shares a teacher with an open class. With A open and no teacher open, B sharing a teacher with A
// keeps its lock, and C sharing none loses it.
void CHorarioDoc::LibertaTurmas() {
    CSolucaoHorario* solucao = GetSolucao();
    if (!m_pLink || !solucao)
        return;
    QStringList turmas;
    m_pLink->GetClassList(&turmas, m_pLink->GetId(), GetNumEpoca(), 0);
    QStringList libertar;
    for (const QString& nome : turmas) {
        TurmaHorario* turma = solucao->FindTurmaHorario(nome);
        // A name the solution does not know keeps its lock, as nothing here can tell who needs it.
        if (!turma)
            continue;
        bool fica = solucao->IsTurmaAberta(turma);
        // Both index loops end at the first null, and neither goes on once fica is true.
        for (int i = 0; !fica && solucao->GetProfessorAberto(i); ++i)
            fica = solucao->GetProfessorAberto(i)->HasTurma(turma);
        for (int i = 0; !fica && solucao->GetTurmaAberta(i); ++i)
            fica = turma->HasProfessorComum(solucao->GetTurmaAberta(i));
        if (!fica)
            libertar << nome;
    }
    if (!libertar.isEmpty())
        m_pLink->ResetLockedClasses(&libertar, GetNumEpoca());
}
