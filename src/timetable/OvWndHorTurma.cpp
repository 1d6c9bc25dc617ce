/*
 * Lets the user edit one class's week by inserting, dragging, deleting and fixing lessons and
 * changing their rooms. Each edit reads the selection day by day, turns grid rows into hour
 * numbers, calls the store, then redraws the cells and tells the other views. The base window
 * keeps the selection, the cursor mode and the drag state that the mouse handlers here share with
 * it. Before a write the document's rooms are checked, and only an unreadable database stops the
 * save.
 */
#include "timetable/OvWndHorTurma.h"

#include "framework/FramePrincipal.h"
#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/Hora.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"
#include "timetable/CmdFixarAulas.h"
#include "timetable/FieldHoraTurma.h"
#include "timetable/HorarioTurma.h"
#include "timetable/OrvoHoraFrame.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

COvWndHorTurma::DlgMudaSala& DialogoSala() {
    // One dialog function serves all class windows. It is created empty on first use and stays
    // empty until SetDlgMudaSala fills it, which is why callers test it before use.
    static COvWndHorTurma::DlgMudaSala dlg;
    return dlg;
}

const QString kSalasRetiradas =
    QStringLiteral("Existem salas que foram retiradas do horário porque já se encontram ocupadas.");

} // namespace

COvWndHorTurma::COvWndHorTurma(QWidget* parent) : COvWndHor(parent) {}

COvWndHorTurma::~COvWndHorTurma() = default;

void COvWndHorTurma::SetDlgMudaSala(DlgMudaSala dlg) {
    DialogoSala() = std::move(dlg);
}

TurmaHorario* COvWndHorTurma::GetTurmaHorario() const {
    // Unchecked cast: m_pHorario must be a TurmaHorario or null.
    return static_cast<TurmaHorario*>(m_pHorario);
}

TFieldHora* COvWndHorTurma::CriaCelula(int x, int y, int dia, int hora, int linha) {
    return new TFieldHoraTurma(this, x, y, dia, hora, linha, LarguraCelula, AlturaCelula);
}

QString COvWndHorTurma::TextoLegenda() const {
    return GetTurmaHorario() ? GetTurmaHorario()->GetTextoDiscs() : QString();
}

bool COvWndHorTurma::GravaHorario() {
    return m_pTabHora->GravaHorarioTurma(GetTurmaHorario(), m_pTabHora->GetEpoca());
}

bool COvWndHorTurma::VerificaSalas(bool redesenha) {
    // A document of another type, or none, has no rooms to check and lets the write go on. When
    // rooms were taken out the user is told, but the result is still true, so the save proceeds
    // without them.
    auto* doc = qobject_cast<CHorarioTurma*>(m_pDoc);
    bool lida = true;
    if (!doc || doc->VerificaSalas(&lida))
        return true;
    // A database that cannot be read now cannot be written either: the save stops at the one box
    // that said why.
    if (!lida)
        return false;
    ShowMessageBox(kSalasRetiradas, QString(), MB_ICONINFORMATION);
    if (redesenha)
        if (CFramePrincipal* mf = GetMainFrame())
            mf->UpdateHorarioViews(nullptr);
    return true;
}

bool COvWndHorTurma::AntesDeGravar() {
    return VerificaSalas(false);
}

bool COvWndHorTurma::AntesDeGravarSave() {
    return VerificaSalas(true);
}

int COvWndHorTurma::BotoesPergunta() const {
    // An edit of a subject group that touched other classes goes back whole with "Não" (their
    // windows too) while nothing of it is written; once one of those classes has saved its part,
    // only saving this one leaves the group whole.
    if (!m_pDoc || !m_pDoc->IsGrupoAlterado() || !m_pCopia || !m_pTabHora)
        return MB_YESNOCANCEL;
    const TabHora::SReposicao plano =
        m_pTabHora->PlaneiaReposicaoTurma(GetTurmaHorario(), *m_pCopia, JanelasAlteradas());
    return plano.grupoGravado ? MB_OKCANCEL : MB_YESNOCANCEL;
}

// Counts hour numbers, not rows, because neighbouring rows may skip an hour. With n = 3, rows
// holding hours 3, 4 and 6 give 6 - 3 + 1 = 4. The last row is clamped to the grid, abs allows
// rows in descending order, and a missing cell gives 0.
int COvWndHorTurma::Span(int dia, int primeira, int n) const {
    const TFieldHora* a = GetCelula(dia, primeira);
    const TFieldHora* b = GetCelula(dia, std::min(primeira + n - 1, m_nLinhas - 1));
    return a && b ? std::abs(b->GetHora() - a->GetHora()) + 1 : 0;
}

void COvWndHorTurma::RefreshCells() {
    COvWndHor::RefreshCells();
    // The pane's counts depend on the lessons placed, so it is refreshed along with the cells.
    if (COrvoHoraFrame* frame = GetHoraFrame())
        frame->RefreshPane();
}

// After the base moves the selection, the status bar names the subject of the first lesson in that
// hour, with " ..." when there are more. A free hour clears the text. The indexes are clamped here
// because callers may pass a cell outside the grid.
void COvWndHorTurma::SelectCell(int dia, int linha) {
    COvWndHor::SelectCell(dia, linha);
    CFramePrincipal* mf = GetMainFrame();
    if (!mf || m_nLinhas <= 0 || m_nDias <= 0)
        return;
    const TFieldHora* c = GetCelula(std::clamp(dia, 0, m_nDias - 1), std::clamp(linha, 0, m_nLinhas - 1));
    const AulaList* aulas = c && m_pHorario ? m_pHorario->GetAulas(c->GetDia(), c->GetHora()) : nullptr;
    QString texto;
    if (aulas && !aulas->empty()) {
        const DiscAtrib* disc = aulas->front()->GetDiscAtrib();
        texto = disc && disc->GetDisciplina() ? disc->GetDisciplina()->GetNome() : QString();
        if (aulas->size() > 1)
            texto += QStringLiteral(" ...");
    }
    mf->SetPaneText(0, texto);
}

// Does nothing unless insertion was armed, and disarms it at the end, so one arming serves one
// insertion. Each day with selected rows is handled as a single block that starts at its first
// selected row.
void COvWndHorTurma::InsertAulas() {
    if (!m_bInserir)
        return;
    COrvoHoraFrame* frame = GetHoraFrame();
    CFramePrincipal* mf = GetMainFrame();
    TurmaHorario* turma = GetTurmaHorario();
    const int cd = GetActual().x(), cr = GetActual().y();
    for (int d = 0; d < m_nDias; ++d) {
        const std::vector<int>& linhas = GetLinhasSelecionadas(d);
        if (linhas.empty())
            continue;
        const int primeira = GetFirstSelectedRow(d);
        const int n = static_cast<int>(linhas.size());
        // Without a pane or a chosen entry the index is -1 and the day is left untouched.
        const int indice = frame ? frame->GetSelectedIndex() : -1;
        if (indice < 0)
            continue;
        const QString descricao = frame->GetItemText(indice);
        const int hora = GetCelula(d, primeira)->GetHora();
        if (m_pTabHora->GetGrupoDisciplina(m_pDoc, turma, descricao, d + 1, hora, Span(d, primeira, n))) {
            m_pDoc->SetModifiedFlag(true);
            // The block is redrawn by row count, stopping at the grid's end: first row 2 with
            // three selected rows redraws rows 2, 3 and 4.
            for (int r = primeira; r < primeira + n && r < m_nLinhas; ++r)
                ActualizaCelula(GetCelula(d, r));
        }
        if (mf)
            mf->UpdateHorarioViews(nullptr);
    }
    ClearSelection();
    SelectCell(cd, cr);
    m_bInserir = false;
    SetCursorModo(CursorNenhum);
    const int indice = frame ? frame->GetSelectedIndex() : -1;
    // The full refresh, pane included, is done only if the chosen entry still names a subject of
    // this class.
    if (indice >= 0 && turma && turma->FindDiscDescricao(frame->GetItemText(indice)))
        RefreshCells();
}

void COvWndHorTurma::DropAulas() {
    // A block dropped where it started is no move, so the store is not called.
    if (std::equal(std::begin(m_Inicio), std::end(m_Inicio), std::begin(m_Destino)))
        return;
    std::vector<std::pair<int, int>> origens, destinos;
    // The bounds are left, top, right, bottom, both ends included. Both blocks are listed row by
    // row in the same order, so equal positions in the two lists match. Bounds {1, 2, 1, 3} give
    // day 2 with the hours of rows 2 and 3.
    auto lista = [this](const int* b, std::vector<std::pair<int, int>>& saida) {
        for (int r = b[1]; r <= b[3]; ++r)
            for (int d = b[0]; d <= b[2]; ++d)
                saida.emplace_back(d + 1, GetCelula(d, r)->GetHora());
    };
    lista(m_Inicio, origens);
    lista(m_Destino, destinos);
    const bool movida = m_pTabHora->MoveAulaTurma(m_pDoc, origens, destinos, GetTurmaHorario());
    // Every cell and the pane's counts follow the move (a refused move has put everything back).
    RefreshCells();
    // A refused move leaves the document unmarked and the other windows alone.
    if (!movida)
        return;
    m_pDoc->RefreshHorarioViews(this);
    m_pDoc->SetModifiedFlag(true);
    if (CFramePrincipal* mf = GetMainFrame())
        mf->UpdateHorarioViews(m_pDoc);
}

// Deletes one block per day, from the first selected row over the span of hours the selected rows
// cover. Only a day where the store reports a deletion marks the document and redraws its cells.
void COvWndHorTurma::ApagaAulasSelecao() {
    const int cd = GetActual().x(), cr = GetActual().y();
    for (int d = 0; d < m_nDias; ++d) {
        const int n = static_cast<int>(GetLinhasSelecionadas(d).size());
        if (n == 0)
            continue;
        const int primeira = GetFirstSelectedRow(d);
        if (m_pTabHora->ApagaAulas(m_pDoc, GetTurmaHorario(), d + 1, GetCelula(d, primeira)->GetHora(),
                                   Span(d, primeira, n), true, false)) {
            m_pDoc->SetModifiedFlag(true);
            for (int r = primeira; r < primeira + n && r < m_nLinhas; ++r)
                ActualizaCelula(GetCelula(d, r));
        }
    }
    // The selection is cleared before the other views refresh, and the starting cell is selected
    // last, which also updates the status text for what is left there.
    ClearSelection();
    m_pDoc->RefreshHorarioViews(this);
    if (CFramePrincipal* mf = GetMainFrame())
        mf->UpdateHorarioViews(m_pDoc);
    SelectCell(cd, cr);
}

void COvWndHorTurma::FixaAulasSelecao() {
    if (IsConsolidada())
        return;
    const int cd = GetActual().x(), cr = GetActual().y();
    for (int d = 0; d < m_nDias; ++d) {
        // A lesson's block is fixed as one: another selected hour of a block already switched
        // would switch it back.
        std::vector<int> feitas;
        // The list of hours already switched starts empty for each day, since hour numbers repeat
        // from day to day. If a lesson fills hours 3 and 4 and both are selected, hour 3 switches
        // the block and records both, and hour 4 is then skipped.
        for (int r : GetLinhasSelecionadas(d)) {
            TFieldHora* c = GetCelula(d, r);
            if (std::find(feitas.begin(), feitas.end(), c->GetHora()) != feitas.end())
                continue;
            std::vector<int> horas;
            if (!m_pTabHora->FixaAula(d + 1, c->GetHora(), m_pHorario, &horas))
                continue;
            feitas.insert(feitas.end(), horas.begin(), horas.end());
            m_pTabHora->AddCmdHorario(
                std::make_unique<CCmdFixarAulas>(m_pTabHora, d + 1, c->GetHora(), 1, m_pHorario, m_pDoc));
            // The block may reach beyond the selected rows, so the whole day is searched for the
            // hours that were switched.
            for (int linha = 0; linha < m_nLinhas; ++linha) {
                TFieldHora* outra = GetCelula(d, linha);
                if (outra && std::find(horas.begin(), horas.end(), outra->GetHora()) != horas.end())
                    ActualizaCelula(outra);
            }
            m_pDoc->RefreshHorarioViews(this);
            m_pDoc->SetModifiedFlag(true);
        }
    }
    ClearSelection();
    SelectCell(cd, cr);
}

bool COvWndHorTurma::IsAulaFixaActual() const {
    const TFieldHora* c = GetCelula(GetActual().x(), GetActual().y());
    // A missing cell or store counts as not fixed, so the menu can ask at any time.
    return c && m_pTabHora && m_pTabHora->IsAulaFixa(m_pHorario, c->GetDia(), c->GetHora());
}

void COvWndHorTurma::MudaSalaSelecao() {
    if (IsConsolidada() || !DialogoSala())
        return;
    const int cd = GetActual().x(), cr = GetActual().y();
    for (int d = 0; d < m_nDias; ++d) {
        // A copy, because the rows may have to be reversed. The steps below need them in ascending
        // order: the last one sets the limit and the index only moves forward.
        std::vector<int> linhas = GetLinhasSelecionadas(d);
        if (linhas.empty())
            continue;
        if (linhas.back() < linhas.front())
            std::reverse(linhas.begin(), linhas.end());
        const int ultima = GetCelula(d, linhas.back())->GetHora();
        for (size_t i = 0; i < linhas.size();) {
            const int hora = GetCelula(d, linhas[i])->GetHora();
            // A free hour has no room to change, so only that one row is passed over.
            if (!m_pHorario->IsOcupada(d + 1, hora)) {
                ++i;
                continue;
            }
            // The dialog is offered all hours up to the last selected one and may lower the count.
            // With hours 2 to 5 selected it starts at 4; if it comes back as 2, the next round
            // begins at hour 4.
            int quantas = ultima - hora + 1;
            DialogoSala()(m_pTabHora, GetTurmaHorario(), d + 1, hora, quantas);
            // At least one row must be consumed, or a count of 0 would keep the loop on the same
            // hour forever.
            quantas = std::max(1, quantas);
            for (int k = 0; k < quantas && linhas[i] + k < m_nLinhas; ++k)
                ActualizaCelula(GetCelula(d, linhas[i] + k));
            m_pDoc->RefreshHorarioViews(this);
            i += static_cast<size_t>(quantas);
        }
    }
    SelectCell(cd, cr);
}

bool COvWndHorTurma::Comando(int id) {
    switch (id) {
    case 32776:
        ApagaAulasSelecao();
        return true;
    case 32777:
        MudaSalaSelecao();
        return true;
    case 32922:
        FixaAulasSelecao();
        return true;
    case 32860:
        CancelaModos();
        return true;
    case 32784: {
        // Only what was deleted marks the window: a refusal, a group kept at every hour or an
        // empty timetable leaves nothing to save.
        const TurmaHorario* turma = GetTurmaHorario();
        // The lesson count is compared before and after, because the store's call is not asked
        // here whether it deleted anything.
        const int antes = turma ? turma->GetNumAulas() : 0;
        m_pTabHora->ApagaAulasHorarioTurma(m_pDoc, GetTurmaHorario());
        RefreshCells();
        if (turma && turma->GetNumAulas() != antes)
            m_pDoc->SetModifiedFlag(true);
        return true;
    }
    case 112:
        // An entry of the pane chosen: the status bar names its subject.
        COvWndHor::Comando(id);
        MostraEscolhaPane();
        return true;
    default:
        return COvWndHor::Comando(id);
    }
}

// Unlike a cell selection, an entry without a known subject leaves the status text as it was.
void COvWndHorTurma::MostraEscolhaPane() {
    COrvoHoraFrame* frame = GetHoraFrame();
    CFramePrincipal* mf = GetMainFrame();
    const int indice = frame ? frame->GetSelectedIndex() : -1;
    const DiscAtrib* disc = indice >= 0 && GetTurmaHorario()
                                ? GetTurmaHorario()->FindDiscDescricao(frame->GetItemText(indice))
                                : nullptr;
    if (mf && disc && disc->GetDisciplina())
        mf->SetPaneText(0, disc->GetDisciplina()->GetNome());
}

std::optional<bool> COvWndHorTurma::IsCommandChecked(int id) const {
    if (id == 32922)
        return IsAulaFixaActual();
    return COvWndHor::IsCommandChecked(id);
}

std::optional<bool> COvWndHorTurma::IsCommandEnabled(int id) const {
    switch (id) {
    case 32777:
        // The room command also needs the dialog to have been set; until then it stays disabled
        // even in an editable timetable.
        return m_nLinhas > 0 && PodeAlterar() && static_cast<bool>(DialogoSala());
    case 32784:
    case 32922:
        return m_nLinhas > 0 && PodeAlterar();
    case 32860:
        return true;
    default:
        return COvWndHor::IsCommandEnabled(id);
    }
}

void COvWndHorTurma::OnLButtonDown(QPoint p) {
    // A press on the selection's border starts a drag and is not passed to the base, so the
    // selection being dragged stays as it is. The starting bounds are saved now, and the repaint
    // reaches 2 pixels beyond the rectangle to cover its border.
    if (!m_bArrastar && IsOnSelectionBorder(p)) {
        m_bArrastar = true;
        m_bPressCelula = false;
        SaveDragBounds();
        update(m_RectSelecao.adjusted(-2, -2, 2, 2));
        return;
    }
    COvWndHor::OnLButtonDown(p);
}

void COvWndHorTurma::OnMouseMove(QPoint p) {
    COvWndHor::OnMouseMove(p);
    // Other cursor modes belong to a command in progress, so hovering over the border must not
    // replace them.
    if (m_nCursorModo != CursorNenhum && m_nCursorModo != CursorArrastar)
        return;
    SetCursorModo(m_bArrastar || IsOnSelectionBorder(p) ? CursorArrastar : CursorNenhum);
}

void COvWndHorTurma::OnLButtonUp(QPoint p) {
    if (m_bArrastar) {
        // The drop bounds are saved and the current cell gets its release while the drag flag is
        // still set; the flag is cleared before the base handles the button.
        SaveDropBounds();
        update();
        if (TFieldHora* c = GetCelula(GetActual().x(), GetActual().y()))
            c->OnRelease();
        m_bArrastar = false;
        if (m_nCursorModo == CursorArrastar)
            SetCursorModo(CursorNenhum);
    }
    COvWndHor::OnLButtonUp(p);
}

void COvWndHorTurma::OnRButtonUp(QPoint) {
    // A right click obeys the same condition as the menu command, and an undecided answer counts
    // as disabled.
    if (IsCommandEnabled(32777).value_or(false))
        MudaSalaSelecao();
}

bool COvWndHorTurma::event(QEvent* event) {
    // Alt+A shows the marks while held; the window takes it before shortcuts and the menu bar.
    const QEvent::Type tipo = event->type();
    if (tipo == QEvent::ShortcutOverride || tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const bool altA = tecla->key() == Qt::Key_A && (tecla->modifiers() & Qt::AltModifier);
        // Accepting the ShortcutOverride makes Qt deliver the keys as an ordinary key press
        // instead of firing a shortcut; the marks are switched on only by that press.
        if (altA && tipo != QEvent::KeyRelease) {
            if (tipo == QEvent::KeyPress) {
                m_bAltA = true;
                VerMarcas(true);
            }
            event->accept();
            return true;
        }
        // Alt may be let go before A, so the release is matched by the remembered state and not by
        // the modifier. Releases that come from auto-repeat are swallowed without hiding the
        // marks, which would otherwise flicker while the key is held.
        if (tipo == QEvent::KeyRelease && tecla->key() == Qt::Key_A && m_bAltA) {
            if (!tecla->isAutoRepeat()) {
                m_bAltA = false;
                VerMarcas(false);
            }
            event->accept();
            return true;
        }
    }
    return COvWndHor::event(event);
}
