/*
 * Adapts the shared week grid to a teacher, whose window works on two grids: the lessons, handled
 * by the base, and the support hours, whose grid and backup are fetched here. Each cell is bound
 * to both. Inserting takes the support hour chosen in the frame and puts it in every selected
 * cell, with an undo record for each success, while saving and deleting go to the store's teacher
 * operations.
 */
#include "timetable/OvWndHorProfessor.h"

#include "framework/FramePrincipal.h"
#include "model/AulaApoio.h"
#include "model/AulaPrf.h"
#include "model/Dia.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/Hora.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "pickers/InputDlg.h"
#include "platform/MessageHandler.h"
#include "store/ComandosOptimizacao.h"
#include "store/TabHora.h"
#include "timetable/CmdInserirAulaApoio.h"
#include "timetable/FieldHoraDocente.h"
#include "timetable/HorarioDoc.h"
#include "timetable/OrvoHoraFrame.h"

COvWndHorProfessor::COvWndHorProfessor(QWidget* parent) : COvWndHor(parent) {}

COvWndHorProfessor::~COvWndHorProfessor() = default;

ProfessorHorario* COvWndHorProfessor::GetProfessorHorario() const {
    return static_cast<ProfessorHorario*>(m_pHorario);
}

TFieldHora* COvWndHorProfessor::CriaCelula(int x, int y, int dia, int hora, int linha) {
    return new TFieldHoraDocente(this, x, y, dia, hora, linha, LarguraCelula, AlturaCelula);
}

// The backup is taken only when the document has none yet, so another window on the same document
// shares the existing one and does not replace it with a grid already edited.
void COvWndHorProfessor::PreparaGrelhas() {
    m_pApoio = GetProfessorHorario() ? GetProfessorHorario()->GetGrelhaApoio() : nullptr;
    if (m_pApoio && m_pDoc && !m_pDoc->GetCopiaApoio())
        m_pDoc->GuardaCopiaApoio(m_pApoio);
    m_pCopiaApoio = m_pDoc ? m_pDoc->GetCopiaApoio() : nullptr;
}

// The support hour is set even when it is null, as with no support grid or no such day, so a
// rebound cell does not keep an old pointer.
void COvWndHorProfessor::LigaCelula(TFieldHora* celula) {
    COvWndHor::LigaCelula(celula);
    Dia* dia = m_pApoio ? m_pApoio->FindDia(celula->GetDia()) : nullptr;
    static_cast<TFieldHoraDocente*>(celula)->SetHoraApoio(dia ? dia->GetHora(celula->GetHora()) : nullptr);
}

QString COvWndHorProfessor::TextoLegenda() const {
    const ProfessorHorario* p = GetProfessorHorario();
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    QString texto;
    if (p && epoca && epoca->GetLegenda_Docentes() != 0)
        texto = p->GetTextoHorasApoio();
    if (p)
        texto += p->GetObservacoes();
    return texto + QLatin1Char('\t');
}

bool COvWndHorProfessor::GravaHorario() {
    return m_pTabHora->GravaHorarioProfessor(GetProfessorHorario(), m_pTabHora->GetEpoca());
}

// Assigns the contents through the pointer: the document's backup stays the same object and
// m_pCopiaApoio remains valid.
void COvWndHorProfessor::GuardaCopiasExtra() {
    if (m_pApoio && m_pCopiaApoio)
        *m_pCopiaApoio = *m_pApoio;
}

bool COvWndHorProfessor::ApagaCelula(int dia, int hora) {
    return m_pTabHora->ApagaAulasHorarioProfessor(m_pDoc, GetProfessorHorario(), dia, hora);
}

// Leads to the class of the lesson, not to its teachers as the base does. A null lesson or one of
// another type fails the cast and opens nothing.
void COvWndHorProfessor::AbreRelacionados(CFramePrincipal* mf, const Aula* aula) {
    const auto* ap = dynamic_cast<const AulaPrf*>(aula);
    if (ap && ap->GetTurma())
        mf->OnOpenHorario(CFramePrincipal::AbreTurma, {ap->GetTurma()});
}

void COvWndHorProfessor::InsertAulas() {
    if (IsConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel Inserir. "), QStringLiteral("Época Consolidada."), QString());
        return;
    }
    if (!m_bInserir)
        return;
    // Kept before the loop so that the same cell can be selected again once the selection is
    // cleared.
    const int cd = GetActual().x(), cr = GetActual().y();
    COrvoHoraFrame* frame = GetHoraFrame();
    const TEpoca* epoca = m_pTabHora->GetEpoca();
    ProfessorHorario* professor = GetProfessorHorario();
    for (int d = 0; d < m_nDias; ++d) {
        for (int r : GetLinhasSelecionadas(d)) {
            TFieldHora* c = GetCelula(d, r);
            int chave = frame ? frame->GetSelectedData() : -1;
            // The frame gives a position in the term's list, which is turned into a key here.
            // Position 0 is therefore valid, while a key of 0 or -1 skips the cell.
            if (chave >= 0)
                chave = epoca ? epoca->GetChaveHoraExtraAt(chave) : -1;
            if (chave < 1)
                continue;
            // Must be read before the insertion, because the undo record needs the code that stood
            // in the cell; 0 means there was no support lesson at the front. Days count from 0 in
            // the window and from 1 in the grid, so column 0 looks up day 1.
            int anterior = 0;
            if (const Dia* apoio = m_pApoio ? m_pApoio->FindDia(d + 1) : nullptr)
                if (const AulaList* aulas = apoio->GetAulas(c->GetHora()); aulas && !aulas->empty())
                    if (const auto* a = dynamic_cast<const AulaApoio*>(aulas->front()))
                        anterior = a->GetCodigo();
            // A refused insertion moves on to the next cell, leaving no undo record and no
            // modified mark for this one.
            if (!m_pTabHora->InsereAulaApoio(d + 1, c->GetHora(), chave, professor))
                continue;
            m_pTabHora->AddCmdHorario(std::make_unique<CCmdInserirAulaApoio>(
                m_pTabHora, d + 1, c->GetHora(), 1, professor, m_pDoc, std::vector<int>{anterior}));
            m_pDoc->SetModifiedFlag(true);
            m_pDoc->RefreshHorarioViews(this);
            ActualizaCelula(c);
        }
    }
    ClearSelection();
    SelectCell(cd, cr);
    m_bInserir = false;
    SetCursorModo(CursorNenhum);
}

void COvWndHorProfessor::EditaObservacoes() {
    ProfessorHorario* p = GetProfessorHorario();
    if (!p)
        return;
    QString texto = p->GetObservacoes();
    // "Fechar" on the text as it was changes nothing: the window stays as it was.
    if (!CInputDlg::Executa(texto, this) || texto == p->GetObservacoes())
        return;
    p->SetObservacoes(texto);
    p->SetAlterado(true);
    // Unlike an insertion, this edit adds no undo command; it only marks the teacher and the
    // document as changed.
    m_pDoc->MarcaAlteracaoSemAnular();
}

bool COvWndHorProfessor::Comando(int id) {
    switch (id) {
    case 32781:
        EditaObservacoes();
        return true;
    case 32776:
        ApagaSelecao();
        return true;
    case 32860:
        CancelaModos();
        return true;
    default:
        return COvWndHor::Comando(id);
    }
}

std::optional<bool> COvWndHorProfessor::IsCommandEnabled(int id) const {
    // Depends on the optimisation rule alone, so the remarks do not go through the base's test for
    // this command.
    if (id == 32781)
        return ComandosOptimizacao::Permite(m_pTabHora, ComandosOptimizacao::EdicaoHorario);
    if (id == 32860)
        return true;
    return COvWndHor::IsCommandEnabled(id);
}
