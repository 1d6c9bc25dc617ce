/*
 * Shows one timetable as a week grid and carries out its editing, saving, printing and closing.
 * OnInitialUpdate must run first: it takes the model from the document and builds the cells that
 * drawing, hit tests and selection work on. Keys, menus and the pane reach OnCommand, which holds
 * back changes during an optimisation run and passes the rest to Comando; mouse events go to the
 * cells. The selection is kept as an anchor, a current cell and a list of rows per day, and these
 * have to change together. Days and rows are 0-based here, days and hours of the model 1-based.
 */
#include "timetable/OvWndHor.h"

#include "controls/Impressora.h"
#include "controls/PrevisaoImpressao.h"
#include "db/ADOOperacao.h"
#include "framework/CommandTable.h"
#include "framework/DocTemplate.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoChildFrame.h"
#include "framework/WaitCursor.h"
#include "model/Aula.h"
#include "model/Dia.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/ProfessorHorario.h"
#include "model/TemHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "store/AccaoHorario.h"
#include "store/ComandosOptimizacao.h"
#include "store/TabHora.h"
#include "store/cmd/CmdInserirHoraEscolhida.h"
#include "store/cmd/CmdInserirHoraProibida.h"
#include "timetable/DragRect.h"
#include "timetable/FieldHora.h"
#include "timetable/HorarioDoc.h"
#include "timetable/OrvoHoraFrame.h"

#include <QAction>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// The keys of a timetable window, each a command of the window.
struct STecla {
    QKeyCombination tecla;
    int id;
};

// LigaTeclas turns each entry into an action of the window. The same key entered twice would be an
// ambiguous shortcut in Qt, and neither action would be triggered. Ids that Comando does not know,
// such as 33037, travel on to the frames.
const STecla kTeclas[] = {
    {Qt::CTRL | Qt::Key_Z, 33037},
    {Qt::Key_Delete, 32776},
    {Qt::CTRL | Qt::Key_T, 32784},
    {Qt::Key_Tab, 33043},
    {Qt::Key_Down, 32855},
    {Qt::Key_Up, 32854},
    {Qt::Key_Right, 32856},
    {Qt::Key_Left, 32857},
    {Qt::SHIFT | Qt::Key_Down, 32859},
    {Qt::SHIFT | Qt::Key_Up, 32858},
    {Qt::SHIFT | Qt::Key_Right, 32949},
    {Qt::SHIFT | Qt::Key_Left, 32950},
    {Qt::Key_Home, 32852},
    {Qt::Key_End, 32853},
    {Qt::Key_PageDown, 32850},
    {Qt::Key_PageUp, 32851},
    {Qt::Key_Escape, 32860},
    {Qt::CTRL | Qt::Key_E, 32946},
    {Qt::CTRL | Qt::Key_S, 32794},
    {Qt::CTRL | Qt::Key_P, 32791},
    {Qt::Key_Insert, 32778},
    {Qt::CTRL | Qt::Key_F4, 32813},
};

QCursor CursorDe(int id) {
    switch (id) {
    case COvWndHor::CursorProibir:
        return QCursor(Qt::ForbiddenCursor);
    case COvWndHor::CursorEscolha1:
    case COvWndHor::CursorEscolha2:
    case COvWndHor::CursorEscolha3:
        return QCursor(Qt::PointingHandCursor);
    case COvWndHor::CursorInserir:
        return QCursor(Qt::CrossCursor);
    case COvWndHor::CursorArrastar:
        return QCursor(Qt::SizeAllCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace

COvWndHor::COvWndHor(QWidget* parent) : COrvoView(parent) {
    // paintEvent fills the whole area itself, so an automatic background would only be painted
    // over.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_pVBar = new QScrollBar(Qt::Vertical, this);
    m_pHBar = new QScrollBar(Qt::Horizontal, this);
    // The bars refuse the focus so that a click on them leaves the keyboard with the grid, whose
    // focus command 33043 tests.
    m_pVBar->setFocusPolicy(Qt::NoFocus);
    m_pHBar->setFocusPolicy(Qt::NoFocus);
    // The bars count days and rows, not pixels. The scroll methods set the bar back with its
    // signals blocked, so this connection does not call itself.
    connect(m_pVBar, &QScrollBar::valueChanged, this, [this](int v) { ScrollRowsTo(v); });
    connect(m_pHBar, &QScrollBar::valueChanged, this, [this](int v) { ScrollDaysTo(v); });
    LigaTeclas();
}

COvWndHor::~COvWndHor() = default;

void COvWndHor::LigaTeclas() {
    for (const STecla& t : kTeclas) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(t.tecla));
        // Limits the keys to the window that has the focus, since several timetables can be open
        // with the same shortcuts.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const int id = t.id;
        connect(action, &QAction::triggered, this, [this, id] { ExecutaComando(id); });
        addAction(action);
    }
}

// A command reported as disabled skips this window's OnCommand but is still offered to the frames.
// No answer from IsCommandEnabled counts as enabled, and OnCommand then decides. The search stops
// at the nearest child frame; the main frame comes last.
void COvWndHor::ExecutaComando(int id) {
    // The window first; what it leaves (undo, close) goes to the frames.
    if (IsCommandEnabled(id).value_or(true) && OnCommand(id))
        return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<COrvoChildFrame*>(w)) {
            if (frame->OnCommand(id))
                return;
            break;
        }
    }
    if (CFramePrincipal* mf = GetMainFrame())
        mf->OnCommand(id);
}

// Null while the view is not inside a child frame, which the callers check before use.
CFramePrincipal* COvWndHor::GetMainFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<COrvoChildFrame*>(w))
            return frame->GetMainFrame();
    return nullptr;
}

COrvoHoraFrame* COvWndHor::GetHoraFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<COrvoHoraFrame*>(w))
            return frame;
    return nullptr;
}

// Building ---------------------------------------------------------------------------------------

void COvWndHor::OnInitialUpdate() {
    // The order below matters: the model and counts come first, then the backup, then the labels
    // and cells, and the selection and the bars last, because they need the final number of rows.
    m_pDoc = qobject_cast<CHorarioDoc*>(GetDocument());
    if (!m_pDoc)
        return;
    m_pTabHora = m_pDoc->GetTabHora();
    m_pHorario = m_pDoc->GetHorario();
    m_nDias = m_pDoc->GetNumDias();
    m_nHoras = m_pDoc->GetNumHoras();
    m_nLinhas = m_pDoc->GetNumHorasMostradas();
    m_nProibir = 0;
    m_nEscolha = 0;
    m_bLegenda = false;
    m_pLegenda.reset();
    m_nCursorModo = CursorNenhum;
    m_pGrelha = m_pHorario ? m_pHorario->GetGrelha() : nullptr;
    // The first window of the document takes its backup; a further one shares it.
    if (m_pGrelha && !m_pDoc->GetCopia())
        m_pDoc->GuardaCopia(m_pGrelha);
    // Every window of the document works with the same backup object, which GuardaCopias
    // overwrites in place after a save.
    m_pCopia = m_pDoc->GetCopia();
    PreparaGrelhas();

    const TEpoca* epoca = GetEpoca();
    m_RotulosHoras.clear();
    m_RotulosDias.clear();
    m_Celulas.clear();
    int y = AlturaCelula + 2 * Margem;
    // Unmarked hours take no row and leave no gap. With hours 1 to 5 and hour 3 unmarked, hours 1,
    // 2, 4 and 5 get rows 0 to 3. The cell loop below skips the same hours, so labels and cells
    // line up.
    for (int h = 1; h <= m_nHoras; ++h) {
        if (!IsHoraMarcada(h))
            continue;
        m_RotulosHoras.push_back(
            {QRect(Margem, y, LarguraCelula + 20, AlturaCelula), epoca ? epoca->GetNomeHora(h) : QString()});
        y += PassoHora;
    }
    int x = XPrimeiroDia;
    for (int d = 1; d <= m_nDias; ++d) {
        m_RotulosDias.push_back(
            {QRect(x, Margem, LarguraCelula, AlturaCelula), epoca ? epoca->GetNomeDia(d) : QString()});
        std::vector<std::unique_ptr<TFieldHora>> coluna;
        int yc = YPrimeiraLinha;
        int linha = 0;
        for (int h = 1; h <= m_nHoras; ++h) {
            if (!IsHoraMarcada(h))
                continue;
            TFieldHora* celula = CriaCelula(x, yc, d, h, linha);
            // The cell is bound to its hour before Refresh, which needs the content. The column
            // takes ownership of the pointer at emplace_back.
            LigaCelula(celula);
            celula->Refresh(false);
            coluna.emplace_back(celula);
            yc += PassoHora;
            ++linha;
        }
        m_Celulas.push_back(std::move(coluna));
        x += PassoDia;
    }
    // Counted again from what was really built, so that the row bounds used everywhere else match
    // the cell vectors. With no days the labels give the count.
    m_nLinhas = m_Celulas.empty() ? static_cast<int>(m_RotulosHoras.size())
                                  : static_cast<int>(m_Celulas.front().size());
    m_bInserir = false;
    m_Selecao.assign(static_cast<size_t>(m_nDias), {});
    if (m_nLinhas > 0)
        InitSelection();

    // Blocked so that setting range and value does not run the scroll methods halfway through the
    // setup; the origin is therefore reset by hand below.
    m_pVBar->blockSignals(true);
    m_pHBar->blockSignals(true);
    // The range reaches the last row, so even that row can be scrolled to the top.
    m_pVBar->setRange(0, std::max(0, m_nLinhas - 1));
    m_pVBar->setPageStep(1);
    m_pVBar->setValue(0);
    m_pVBar->setEnabled(m_nLinhas > 1);
    m_pHBar->setRange(0, std::max(0, m_nDias - 1));
    m_pHBar->setPageStep(1);
    m_pHBar->setValue(0);
    m_pHBar->setEnabled(m_nDias > 1);
    m_pVBar->blockSignals(false);
    m_pHBar->blockSignals(false);
    m_Origem = QPoint();
    PosicionaBarras();
}

void COvWndHor::LigaCelula(TFieldHora* celula) {
    // The hour is looked up anew at each refresh, so a cell follows what the grid holds now for
    // its day and hour. Without a grid or that day the cell is bound to null.
    Dia* dia = m_pGrelha ? m_pGrelha->FindDia(celula->GetDia()) : nullptr;
    celula->SetHoraCelula(dia ? dia->GetHora(celula->GetHora()) : nullptr);
}

void COvWndHor::RefreshCells() {
    for (auto& coluna : m_Celulas)
        for (auto& celula : coluna) {
            LigaCelula(celula.get());
            celula->Refresh(false);
        }
    update();
}

void COvWndHor::ActualizaCelula(TFieldHora* celula) {
    if (!celula)
        return;
    LigaCelula(celula);
    celula->Refresh(false);
    // One pixel more on each side, so that a border drawn around the cell is repainted too.
    update(celula->GetScreenRect().adjusted(-1, -1, 1, 1));
}

// Takes a 0-based day and row and gives null outside the grid, which lets callers probe positions
// without checking them first.
TFieldHora* COvWndHor::GetCelula(int dia, int linha) const {
    if (dia < 0 || dia >= static_cast<int>(m_Celulas.size()))
        return nullptr;
    const auto& coluna = m_Celulas[static_cast<size_t>(dia)];
    if (linha < 0 || linha >= static_cast<int>(coluna.size()))
        return nullptr;
    return coluna[static_cast<size_t>(linha)].get();
}

int COvWndHor::GetLinhaDaHora(int hora) const {
    if (!IsHoraMarcada(hora))
        return -1;
    int linha = -1;
    // Counts the marked hours up to this one. With hour 3 unmarked, hour 4 gives row 2, and hour 3
    // itself gives -1 above.
    for (int h = 1; h <= hora; ++h)
        if (IsHoraMarcada(h))
            ++linha;
    return linha;
}

TEpoca* COvWndHor::GetEpoca() const {
    return m_pHorario ? m_pHorario->GetEpoca() : nullptr;
}

bool COvWndHor::IsHoraMarcada(int hora) const {
    // Without a store or a term no hour counts as marked, and the grid is built without rows.
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return epoca && epoca->IsHoraMarcada(hora);
}

// Only answers whether editing is possible, for enabling commands; the commands themselves are
// held back by Passa in OnCommand and on mouse release.
bool COvWndHor::PodeAlterar() const {
    return !IsConsolidada() && ComandosOptimizacao::Permite(m_pTabHora, ComandosOptimizacao::EdicaoHorario);
}

namespace {

// The commands that change the grid, in every kind of window.
constexpr int kAlteraGrelha[] = {32776, 32778, 32811, 32812, 32914, 32915, 32916, 32918, 32919, 32920, 32985};
// Those of some kinds only, and the insertion chosen in the pane.
constexpr int kAlteraOutros[] = {112, 32777, 32781, 32784, 32922, 32971};

bool Contem(const int* ids, size_t n, int id) {
    return std::find(ids, ids + n, id) != ids + n;
}

bool IsAlteraGrelha(int id) {
    return Contem(kAlteraGrelha, std::size(kAlteraGrelha), id);
}

} // namespace

// A new command that changes the grid must be in one of the two lists, or OnCommand lets it run
// during an optimisation. Being in kAlteraGrelha also makes IsCommandEnabled demand rows and an
// editable term.
bool COvWndHor::IsComandoAlteracao(int id) {
    return IsAlteraGrelha(id) || Contem(kAlteraOutros, std::size(kAlteraOutros), id);
}

bool COvWndHor::IsConsolidada() const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return epoca && epoca->IsConsolidada();
}

// The mode is more than a cursor: while it is not CursorNenhum, ToolTipAt gives no tooltips. Each
// path that ends a mode should come through here.
void COvWndHor::SetCursorModo(int cursor) {
    m_nCursorModo = cursor;
    if (cursor == CursorNenhum)
        unsetCursor();
    else
        setCursor(CursorDe(cursor));
}

// Geometry and scrolling -------------------------------------------------------------------------

void COvWndHor::PosicionaBarras() {
    // Works out how many rows and days start inside the visible area and how many fit whole. If
    // four rows start in it and the fourth runs past the edge, m_nLinhasComecam is 4 and
    // m_nLinhasInteiras 3. Painting uses the first count, scrolling by keys the second. The label
    // rectangles are unscrolled, but as the steps are equal the counts hold at any scroll
    // position.
    const int bw = m_pVBar->sizeHint().width();
    const int bh = m_pHBar->sizeHint().height();
    m_nDiasComecam = m_nLinhasComecam = m_nDiasInteiros = m_nLinhasInteiras = 0;
    // Before the first layout the window has no size; the counts stay zero until resizeEvent comes
    // here again.
    if (width() == 0 || height() == 0)
        return;
    const int w = width() - bw;
    const int h = height() - bh;
    for (int i = static_cast<int>(m_RotulosHoras.size()) - 1; i >= 0; --i) {
        const QRect& r = m_RotulosHoras[static_cast<size_t>(i)].rect;
        if (r.top() <= h) {
            m_nLinhasComecam = i + 1;
            m_nLinhasInteiras = r.top() + r.height() <= h ? i + 1 : i;
            break;
        }
    }
    for (int i = static_cast<int>(m_RotulosDias.size()) - 1; i >= 0; --i) {
        const QRect& r = m_RotulosDias[static_cast<size_t>(i)].rect;
        if (r.left() <= w) {
            m_nDiasComecam = i + 1;
            m_nDiasInteiros = r.left() + r.width() <= w ? i + 1 : i;
            break;
        }
    }
    m_pVBar->setGeometry(w, 0, bw, h);
    m_pHBar->setGeometry(0, h, w, bh);
}

void COvWndHor::resizeEvent(QResizeEvent* event) {
    COrvoView::resizeEvent(event);
    PosicionaBarras();
}

int COvWndHor::GetPrimeiroDia() const {
    return m_pHBar->value();
}

int COvWndHor::GetPrimeiraLinha() const {
    return m_pVBar->value();
}

void COvWndHor::ScrollDaysTo(int dia) {
    // Callers may pass a day before the first or after the last, such as fd - 1 with fd at 0; it
    // is brought into range here.
    dia = std::clamp(dia, 0, std::max(0, m_nDias - 1));
    // When the call came from the bar, the values already agree. From code the bar is moved
    // silently, or valueChanged would bring the call back here.
    if (m_pHBar->value() != dia) {
        m_pHBar->blockSignals(true);
        m_pHBar->setValue(dia);
        m_pHBar->blockSignals(false);
    }
    // The origin, not the bar, tells whether anything moved: a drag of the bar has already changed
    // its value by now. Day 2 puts the origin at 2 * PassoDia.
    if (m_Origem.x() == dia * PassoDia)
        return;
    m_Origem.setX(dia * PassoDia);
    update();
}

void COvWndHor::ScrollRowsTo(int linha) {
    // The same scheme as ScrollDaysTo, for rows; the wheel and the page keys also rely on this
    // clamp.
    linha = std::clamp(linha, 0, std::max(0, m_nLinhas - 1));
    if (m_pVBar->value() != linha) {
        m_pVBar->blockSignals(true);
        m_pVBar->setValue(linha);
        m_pVBar->blockSignals(false);
    }
    if (m_Origem.y() == linha * PassoHora)
        return;
    m_Origem.setY(linha * PassoHora);
    update();
}

// Drawing ----------------------------------------------------------------------------------------

void COvWndHor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor cinzento(192, 192, 192);
    // Paints from back to front: background, day headings and cells, hour labels, the corner
    // between the bars, the legend, and the drag outline on top.
    p.fillRect(rect(), cinzento);
    const int fd = GetPrimeiroDia();
    const int fr = GetPrimeiraLinha();
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSize(8);
    auto desenhaRotulo = [&](const QRect& r, const QString& texto) {
        p.save();
        p.setFont(fonte);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, texto);
        p.restore();
    };
    for (int d = fd, n = 0; d < m_nDias && n < m_nDiasComecam; ++d, ++n) {
        // Day headings move sideways only and hour labels below move up and down only, so both
        // stay in view while the cells scroll.
        desenhaRotulo(m_RotulosDias[static_cast<size_t>(d)].rect.translated(-m_Origem.x(), 0),
                      m_RotulosDias[static_cast<size_t>(d)].texto);
        for (int r = fr, k = 0; r < m_nLinhas && k < m_nLinhasComecam; ++r, ++k)
            if (TFieldHora* c = GetCelula(d, r))
                c->Draw(p);
    }
    for (int r = fr, k = 0; r < static_cast<int>(m_RotulosHoras.size()) && k < m_nLinhasComecam; ++r, ++k)
        desenhaRotulo(m_RotulosHoras[static_cast<size_t>(r)].rect.translated(0, -m_Origem.y()),
                      m_RotulosHoras[static_cast<size_t>(r)].texto);
    const QRect canto(width() - m_pVBar->width(), height() - m_pHBar->height(), m_pVBar->width(),
                      m_pHBar->height());
    p.fillRect(canto, cinzento);
    if (m_bLegenda && m_pLegenda) {
        p.save();
        // Keeps the legend off the headings and within the cells that remain. Scrolled by 2 of 5
        // days, the clip is 3 * PassoDia - 3 wide.
        p.setClipRect(QRect(XPrimeiroDia, YPrimeiraLinha, (m_nDias - fd) * PassoDia - 3,
                            (m_nLinhas - fr) * PassoHora - 3));
        m_pLegenda->Draw(p);
        p.restore();
    }
    if (m_bArrastar) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // hence the smaller size.
        p.drawRect(m_RectSelecao.adjusted(0, 0, -1, -1));
    }
}

// Hit tests and tooltips --------------------------------------------------------------------------

bool COvWndHor::HitTest(QPoint p, QRect* rect, int* indice) const {
    // Set first, so that a miss leaves a defined index.
    if (indice)
        *indice = -1;
    // Tested in window coordinates, before the origin is added: the headings do not scroll, and a
    // point on them would otherwise hit a cell scrolled out of sight beneath.
    if (p.x() <= XPrimeiroDia || p.y() <= YPrimeiraLinha)
        return false;
    const QPoint g = p + m_Origem;
    for (int d = 0; d < static_cast<int>(m_Celulas.size()); ++d) {
        for (int r = 0; r < static_cast<int>(m_Celulas[static_cast<size_t>(d)].size()); ++r) {
            const TFieldHora* c = m_Celulas[static_cast<size_t>(d)][static_cast<size_t>(r)].get();
            if (c->GetRect().contains(g)) {
                if (rect)
                    *rect = c->GetScreenRect();
                // Row by row numbering: with 5 days, row 2 and day 3 give 2 * 5 + 3 = 13.
                // ToolTipAt takes it apart again as 13 % 5 = 3 and 13 / 5 = 2.
                if (indice)
                    *indice = r * m_nDias + d;
                return true;
            }
        }
    }
    return false;
}

QString COvWndHor::ToolTipAt(QPoint p) const {
    int indice = -1;
    if (!MostraToolTips() || m_nCursorModo != CursorNenhum || !HitTest(p, nullptr, &indice) || indice < 0)
        return QString();
    const TFieldHora* c = GetCelula(indice % m_nDias, indice / m_nDias);
    return c ? c->GetToolTip() : QString();
}

bool COvWndHor::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* ajuda = static_cast<QHelpEvent*>(event);
        const QString texto = ToolTipAt(ajuda->pos());
        // Without a text, a tooltip left from the previous cell is hidden; the event counts as
        // handled either way.
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ajuda->globalPos(), texto, this);
        return true;
    }
    return COrvoView::event(event);
}

// Selection --------------------------------------------------------------------------------------

void COvWndHor::SelecionaCelula(int dia, int linha, bool selecionada) {
    // Changes the cell's look only. The caller keeps m_Selecao and m_nSelecionadas in step.
    if (TFieldHora* c = GetCelula(dia, linha))
        c->SetSelected(selecionada);
}

void COvWndHor::InitSelection() {
    m_Selecao.assign(static_cast<size_t>(m_nDias), {});
    SelectCell(0, 0);
    if (TFieldHora* c = GetCelula(0, 0))
        m_RectSelecao = c->GetScreenRect();
}

void COvWndHor::ClearSelection() {
    // The anchor and the current cell are left as they are, so callers can clear and then select
    // m_nDiaActual and m_nLinhaActual again.
    for (size_t d = 0; d < m_Selecao.size(); ++d) {
        for (int r : m_Selecao[d])
            SelecionaCelula(static_cast<int>(d), r, false);
        m_Selecao[d].clear();
    }
    m_nSelecionadas = 0;
}

void COvWndHor::SelectCell(int dia, int linha) {
    if (m_nLinhas <= 0 || m_nDias <= 0)
        return;
    // Positions out of range are brought to the nearest cell. The End and page commands count on
    // this: End passes m_nDias and m_nHoras, both beyond the last index.
    linha = std::clamp(linha, 0, m_nLinhas - 1);
    dia = std::clamp(dia, 0, m_nDias - 1);
    ClearSelection();
    SelecionaCelula(dia, linha, true);
    m_Selecao[static_cast<size_t>(dia)].push_back(linha);
    // Anchor and current cell become the same, so the next ExtendSelection grows from here.
    m_nAncoraDia = m_nDiaActual = dia;
    m_nAncoraLinha = m_nLinhaActual = linha;
    m_nSelecionadas = 1;
}

// Takes a 1-based day and hour. An unmarked hour falls back to the marked one before it: with
// hours 1, 2 and 4 marked, hour 3 counts 2 and selects row 1, which is hour 2. An hour before the
// first marked one selects row 0.
void COvWndHor::SelectHour(int dia, int hora) {
    int conta = 0;
    for (int h = 1; h <= hora; ++h)
        if (IsHoraMarcada(h))
            ++conta;
    SelectCell(std::clamp(dia - 1, 0, std::max(0, m_nDias - 1)),
               std::clamp(conta - 1, 0, std::max(0, m_nLinhas - 1)));
}

void COvWndHor::AdicionaColuna(int dia, int de, int ate) {
    if (dia < 0 || dia >= m_nDias)
        return;
    auto& lista = m_Selecao[static_cast<size_t>(dia)];
    const int passo = ate >= de ? 1 : -1;
    // Runs from de to ate inclusive in either direction, and ends only on reaching ate. Rows
    // already in the list are skipped, so m_nSelecionadas stays equal to the number of listed
    // cells.
    for (int r = de;; r += passo) {
        if (std::find(lista.begin(), lista.end(), r) == lista.end()) {
            SelecionaCelula(dia, r, true);
            lista.push_back(r);
            ++m_nSelecionadas;
        }
        if (r == ate)
            break;
    }
}

void COvWndHor::RemoveColuna(int dia) {
    if (dia < 0 || dia >= m_nDias)
        return;
    auto& lista = m_Selecao[static_cast<size_t>(dia)];
    for (int r : lista)
        SelecionaCelula(dia, r, false);
    // The count goes down by the list's size, so it must be read before the list is cleared.
    m_nSelecionadas -= static_cast<int>(lista.size());
    lista.clear();
}

void COvWndHor::AdicionaLinha(int linha, int de, int ate) {
    if (linha < 0 || linha >= m_nLinhas)
        return;
    const int passo = ate >= de ? 1 : -1;
    for (int d = de;; d += passo) {
        // The day is used as an index without a check, so de and ate must both be valid days.
        auto& lista = m_Selecao[static_cast<size_t>(d)];
        if (std::find(lista.begin(), lista.end(), linha) == lista.end()) {
            SelecionaCelula(d, linha, true);
            lista.push_back(linha);
            ++m_nSelecionadas;
        }
        if (d == ate)
            break;
    }
}

void COvWndHor::RemoveLinha(int linha) {
    for (size_t d = 0; d < m_Selecao.size(); ++d) {
        auto& lista = m_Selecao[d];
        const auto it = std::find(lista.begin(), lista.end(), linha);
        if (it != lista.end()) {
            SelecionaCelula(static_cast<int>(d), linha, false);
            lista.erase(it);
            --m_nSelecionadas;
        }
    }
}

namespace {

// One step of the moving corner along one axis: away from the anchor (or from it) adds the
// next column or row, back towards it takes off the one it leaves.
template <class Adiciona, class Remove>
void PassoSelecao(int ancora, int actual, int passo, Adiciona adiciona, Remove remove) {
    // A step of 0 leaves this axis alone, as when the corner moves along the other one only.
    if (passo != -1 && passo != 1)
        return;
    // With the anchor at 2 and the corner at 4, a step of -1 takes column 4 off and a step of 1
    // adds column 5. With the corner on the anchor, either direction adds.
    if ((ancora < actual && passo == -1) || (ancora > actual && passo == 1))
        remove();
    else
        adiciona();
}

} // namespace

void COvWndHor::ExtendSelection(int dia, int linha) {
    if (m_nSelecionadas == 0 || dia < 0 || dia >= m_nDias || linha < 0 || linha >= m_nLinhas)
        return;
    // The old corner is kept aside, because both steps below compare with it and the members
    // change only at the end.
    const int ad = m_nAncoraDia, ar = m_nAncoraLinha, cd = m_nDiaActual, cr = m_nLinhaActual;
    // The column goes first over the old rows, then the row over the new days, which fills the
    // corner of a diagonal step. From anchor (0,0) and corner (1,1) to (2,2): two cells of day 2,
    // then three cells of row 2, making 4 + 2 + 3 = 9.
    PassoSelecao(
        ad, cd, dia - cd, [&] { AdicionaColuna(dia, ar, cr); }, [&] { RemoveColuna(cd); });
    PassoSelecao(
        ar, cr, linha - cr, [&] { AdicionaLinha(linha, ad, dia); }, [&] { RemoveLinha(cr); });
    m_nDiaActual = dia;
    m_nLinhaActual = linha;
}

bool COvWndHor::IsInSelection(int dia, int linha) const {
    // Judges by the rectangle between anchor and current cell, in whatever order they lie, and not
    // by the row lists.
    return dia >= std::min(m_nAncoraDia, m_nDiaActual) && dia <= std::max(m_nAncoraDia, m_nDiaActual) &&
           linha >= std::min(m_nAncoraLinha, m_nLinhaActual) &&
           linha <= std::max(m_nAncoraLinha, m_nLinhaActual);
}

void COvWndHor::MoveSelection(int dia, int linha) {
    // While the pointer is still over the block there is nowhere to move it.
    if (IsInSelection(dia, linha))
        return;
    // The old outline is repainted here and the new one at the end; otherwise the dotted frame
    // would leave traces.
    update(m_RectSelecao.adjusted(-2, -2, 2, 2));
    int d0 = std::min(m_nAncoraDia, m_nDiaActual), d1 = std::max(m_nAncoraDia, m_nDiaActual);
    const int r0 = std::min(m_nAncoraLinha, m_nLinhaActual), r1 = std::max(m_nAncoraLinha, m_nLinhaActual);
    // Moves the block one column towards the pointer: the far column goes, the next one comes, and
    // anchor and corner shift together, so the size stays. With days 1 to 2 and the pointer on day
    // 4, the block becomes days 2 to 3. At the edge of the grid it stops.
    if (dia < d0 && d0 > 0) {
        RemoveColuna(d1);
        --m_nAncoraDia;
        --m_nDiaActual;
        AdicionaColuna(d0 - 1, r0, r1);
    } else if (dia > d1 && d1 < m_nDias - 1) {
        RemoveColuna(d0);
        ++m_nAncoraDia;
        ++m_nDiaActual;
        AdicionaColuna(d1 + 1, r0, r1);
    }
    // The days are read again because the row step has to cover the block where it now stands, not
    // where it was before the column step.
    d0 = std::min(m_nAncoraDia, m_nDiaActual);
    d1 = std::max(m_nAncoraDia, m_nDiaActual);
    if (linha < r0 && r0 > 0) {
        RemoveLinha(r1);
        --m_nAncoraLinha;
        --m_nLinhaActual;
        AdicionaLinha(r0 - 1, d0, d1);
    } else if (linha > r1 && r1 < m_nLinhas - 1) {
        RemoveLinha(r0);
        ++m_nAncoraLinha;
        ++m_nLinhaActual;
        AdicionaLinha(r1 + 1, d0, d1);
    }
    UpdateSelectionRect();
    update(m_RectSelecao.adjusted(-2, -2, 2, 2));
}

void COvWndHor::UpdateSelectionRect() {
    const TFieldHora* a = GetCelula(m_nAncoraDia, m_nAncoraLinha);
    const TFieldHora* c = GetCelula(m_nDiaActual, m_nLinhaActual);
    if (!a || !c)
        return;
    // Screen rectangles depend on the scroll position, so the outline has to be worked out again
    // after scrolling. Uniting the two corner cells works whichever of them is the anchor.
    m_RectSelecao = a->GetScreenRect().united(c->GetScreenRect());
}

bool COvWndHor::IsOnSelectionBorder(QPoint p) {
    if (m_nLinhas <= 0)
        return false;
    UpdateSelectionRect();
    const int l = m_RectSelecao.left(), t = m_RectSelecao.top();
    // Left plus width, because QRect::right() is one pixel less.
    const int r = l + m_RectSelecao.width(), b = t + m_RectSelecao.height();
    // Four pixels either side count as the border: for an edge at 100, x from 96 to 104.
    auto junto = [](int v, int borda) { return v > borda - 5 && v < borda + 5; };
    if ((junto(p.x(), l) || junto(p.x(), r)) && p.y() > t && p.y() < b)
        return true;
    return (junto(p.y(), t) || junto(p.y(), b)) && p.x() > l && p.x() < r;
}

void COvWndHor::SaveDragBounds() {
    // Stored as left day, top row, right day, bottom row, whichever corner is the anchor.
    // MoveSelection shifts both corners, so the start must be noted before the block moves.
    m_Inicio[0] = std::min(m_nAncoraDia, m_nDiaActual);
    m_Inicio[1] = std::min(m_nAncoraLinha, m_nLinhaActual);
    m_Inicio[2] = std::max(m_nAncoraDia, m_nDiaActual);
    m_Inicio[3] = std::max(m_nAncoraLinha, m_nLinhaActual);
}

void COvWndHor::SaveDropBounds() {
    // The same order as m_Inicio, so that entry by entry the difference is the distance moved.
    m_Destino[0] = std::min(m_nAncoraDia, m_nDiaActual);
    m_Destino[1] = std::min(m_nAncoraLinha, m_nLinhaActual);
    m_Destino[2] = std::max(m_nAncoraDia, m_nDiaActual);
    m_Destino[3] = std::max(m_nAncoraLinha, m_nLinhaActual);
}

int COvWndHor::GetFirstSelectedRow(int dia) const {
    const auto& lista = m_Selecao[static_cast<size_t>(dia)];
    // The list is in the order of selection, hence the search for the smallest. An empty day gives
    // 0, the same as a day selected from row 0.
    return lista.empty() ? 0 : *std::min_element(lista.begin(), lista.end());
}

// Paint modes ------------------------------------------------------------------------------------

void COvWndHor::ApplyEscolha() {
    if (m_nEscolha == 0 || IsConsolidada())
        return;
    for (int d = 0; d < m_nDias; ++d) {
        // Each day with changes becomes one undo step, holding the changed hours with their
        // earlier values. The span covers all selected rows of the day: with hours 2, 3 and 5 it
        // starts at 2 and is 5 - 2 + 1 = 4 long, even if only hour 3 changed.
        std::vector<std::pair<int, int>> alteradas;
        int menor = INT_MAX, maior = 0;
        for (int r : m_Selecao[static_cast<size_t>(d)]) {
            TFieldHora* c = GetCelula(d, r);
            const int h = c->GetHora();
            menor = std::min(menor, h);
            maior = std::max(maior, h);
            if (!IsHoraMarcada(h))
                continue;
            const int antes = m_pHorario->GetEscolha(d + 1, h);
            // An hour that already has this level, or that the store refuses, is left out, so undo
            // does not touch it.
            if (antes != m_nEscolha && m_pTabHora->MarcaEscolha(d + 1, h, m_nEscolha, m_pHorario)) {
                c->SetSelected(false);
                ActualizaCelula(c);
                alteradas.emplace_back(h, antes);
            }
        }
        if (!alteradas.empty()) {
            m_pTabHora->AddCmdHorario(std::make_unique<CCmdInserirHoraEscolhida>(
                m_pTabHora, d + 1, menor, maior - menor + 1, m_pHorario, m_pDoc, std::move(alteradas)));
            m_pDoc->SetModifiedFlag(true);
            m_pDoc->RefreshHorarioViews(this);
        }
    }
    // The changed cells were unmarked one by one, but the row lists still name them; clearing
    // brings both together again. The selection then shrinks to the current cell.
    ClearSelection();
    SelectCell(m_nDiaActual, m_nLinhaActual);
    m_nEscolha = 0;
    SetCursorModo(CursorNenhum);
}

void COvWndHor::ApplyProibicao() {
    if (m_nProibir == 0)
        return;
    if (IsConsolidada()) {
        SetCursorModo(CursorNenhum);
        return;
    }
    // Works day by day like ApplyEscolha, with one undo step per day and the span taken over all
    // selected rows.
    for (int d = 0; d < m_nDias; ++d) {
        std::vector<int> alteradas;
        int menor = INT_MAX, maior = 0;
        for (int r : m_Selecao[static_cast<size_t>(d)]) {
            TFieldHora* c = GetCelula(d, r);
            const int h = c->GetHora();
            menor = std::min(menor, h);
            maior = std::max(maior, h);
            if (!IsHoraMarcada(h))
                continue;
            const bool antes = m_pHorario->IsProibida(d + 1, h);
            // Just hours not yet prohibited are changed and noted, so the undo step needs their
            // numbers and no earlier values.
            if (!antes && m_pTabHora->MarcaProibicao(d + 1, h, m_pHorario)) {
                c->SetSelected(false);
                ActualizaCelula(c);
                alteradas.push_back(h);
            }
        }
        if (!alteradas.empty()) {
            m_pTabHora->AddCmdHorario(std::make_unique<CCmdInserirHoraProibida>(
                m_pTabHora, d + 1, menor, maior - menor + 1, m_pHorario, m_pDoc, std::move(alteradas)));
            m_pDoc->SetModifiedFlag(true);
            m_pDoc->RefreshHorarioViews(this);
        }
    }
    ClearSelection();
    SelectCell(m_nDiaActual, m_nLinhaActual);
    m_nProibir = 0;
    SetCursorModo(CursorNenhum);
}

void COvWndHor::CancelaModos() {
    if (m_bInserir) {
        m_bInserir = false;
        SetCursorModo(CursorNenhum);
    }
}

// Entity operations' defaults --------------------------------------------------------------------

void COvWndHor::InsertAulas() {}
void COvWndHor::DropAulas() {}

void COvWndHor::OpenCell(int dia, int hora) {
    // Day and hour are 1-based here, as in the model.
    CFramePrincipal* mf = GetMainFrame();
    if (!mf || !m_pHorario || !m_pHorario->IsOcupada(dia, hora))
        return;
    const AulaList* aulas = m_pHorario->GetAulas(dia, hora);
    if (!aulas)
        return;
    // Opening windows runs code that may change the cell's lessons, so the loop goes over a copy
    // of the list.
    const AulaList copia = *aulas;
    for (const Aula* aula : copia)
        AbreRelacionados(mf, aula);
}

// PerguntaFechar takes IDOK like IDYES, so an override may ask with OK and Cancel instead.
int COvWndHor::BotoesPergunta() const {
    return MB_YESNOCANCEL;
}

void COvWndHor::AbreRelacionados(CFramePrincipal* mf, const Aula* aula) {
    // A reservation has no assignment, and so nothing to open.
    const DiscAtrib* disc = aula ? aula->GetDiscAtrib() : nullptr;
    if (!disc || disc->GetProfessores().empty())
        return;
    QList<TemHorario*> docentes;
    for (ProfessorHorario* p : disc->GetProfessores())
        docentes << p;
    mf->OnOpenHorario(CFramePrincipal::AbreDocentes, docentes);
}

// Puts back the state of the last save, or of opening, for an edit given up on closing. True also
// when there is nothing to put back; false keeps the window open, after a message that names what
// stands in the way.
bool COvWndHor::RepoeCopia() {
    if (!m_pDoc || !m_pTabHora || !m_pHorario || !m_pCopia)
        return true;
    // The inner block ends the wait cursor before a message box can appear.
    TabHora::SReposicao reposta;
    {
        CWaitCursor espera;
        // In memory only, and whole or not at all: "Não" never writes.
        reposta =
            m_pTabHora->RepoeHorario(m_pHorario, *m_pCopia, m_pDoc->GetCopiaApoio(), JanelasAlteradas());
    }
    if (!reposta.janela.isEmpty()) {
        ShowMessageBox(
            QStringLiteral("O horário não pode ser reposto: a janela \"%1\" tem alterações por gravar "
                           "que o impedem.\nGrave ou feche primeiro essa janela.")
                .arg(reposta.janela),
            QString(), MB_ICONWARNING);
        return false;
    }
    if (!reposta.ocupacao.isEmpty()) {
        ShowMessageBox(QStringLiteral("O horário não pode ser reposto: %1.\nGrave-o como está ou liberte "
                                      "primeiro essa hora.")
                           .arg(reposta.ocupacao),
                       QString(), MB_ICONWARNING);
        return false;
    }
    m_pDoc->RepoeLegenda();
    m_pDoc->SetGrupoAlterado(false);
    // The other classes of the subject group's edit are back as stored: their windows have nothing
    // left to save.
    for (const TurmaHorario* turma : reposta.turmas) {
        if (CHorarioDoc* doc = DocumentoComAlteracoes(turma)) {
            doc->RepoeLegenda();
            doc->SetGrupoAlterado(false);
            doc->SetModifiedFlag(false);
            doc->RefreshHorarioViews();
        }
    }
    m_pTabHora->EsqueceReposicao(reposta);
    if (CFramePrincipal* mf = GetMainFrame())
        mf->UpdateHorarioViews(m_pDoc);
    return true;
}

JanelaComAlteracoes COvWndHor::JanelasAlteradas() const {
    // Answers for one timetable at a time. An empty result means no other window has unsaved
    // changes to it; a title alone names a changed window; a title with a copy marks a class whose
    // cells may go back together with this one. The lambda uses this window and must not outlive
    // it.
    return [this](const TemHorario* horario) {
        SJanelaAlterada janela;
        if (const CHorarioDoc* doc = DocumentoComAlteracoes(horario)) {
            janela.titulo = doc->GetTitle();
            // A class goes back with the revert only when its window changed nothing but cells (the
            // revert then checks those are the subject group's): a legend moved or a subject group
            // left in that window are its own edits, which only that window may give up.
            const auto* turma = dynamic_cast<const TurmaHorario*>(horario);
            if (turma && doc->IsLegendaComoCopia() && !(m_pTabHora && m_pTabHora->TemGruposPorGravar(turma)))
                janela.copia = doc->GetCopia();
        }
        return janela;
    };
}

CHorarioDoc* COvWndHor::DocumentoComAlteracoes(const TemHorario* horario) const {
    CFramePrincipal* mf = GetMainFrame();
    if (!mf || !horario)
        return nullptr;
    // Goes through the open documents of templates 1 to 4. This window's own document is skipped,
    // since it is the one being reverted.
    for (int modelo = 1; modelo <= 4; ++modelo) {
        const CDocTemplate* tmpl = mf->GetTemplate(modelo);
        for (COrvoDoc* aberto : tmpl ? tmpl->GetDocuments() : std::vector<COrvoDoc*>()) {
            auto* doc = qobject_cast<CHorarioDoc*>(aberto);
            if (doc && doc != m_pDoc && doc->GetHorario() == horario && doc->IsModified())
                return doc;
        }
    }
    return nullptr;
}

bool COvWndHor::ApagaCelula(int, int) {
    // False means nothing was erased, and ApagaSelecao then neither marks the document as changed
    // nor refreshes it.
    return false;
}

void COvWndHor::ApagaSelecao() {
    if (IsConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel Apagar. "), QStringLiteral("Época Consolidada."), QString());
        return;
    }
    const int cd = m_nDiaActual, cr = m_nLinhaActual;
    for (int d = 0; d < m_nDias; ++d) {
        // A copy, so that the loop does not depend on m_Selecao staying as it is while cells are
        // erased and other windows refresh.
        const std::vector<int> linhas = m_Selecao[static_cast<size_t>(d)];
        for (int r : linhas) {
            TFieldHora* c = GetCelula(d, r);
            if (ApagaCelula(d + 1, c->GetHora())) {
                m_pDoc->SetModifiedFlag(true);
                // The document is marked and its other windows refreshed after each erased cell,
                // and this window then redraws just that cell.
                m_pDoc->RefreshHorarioViews(this);
                ActualizaCelula(c);
            }
        }
    }
    ClearSelection();
    SelectCell(cd, cr);
}

bool COvWndHor::SaveHorario() {
    // Nothing to save counts as success, so the caller may go on to clear the undo steps.
    if (!m_pDoc || !m_pDoc->IsModified())
        return true;
    CWaitCursor espera;
    // The checks before the write and the write itself wait for another program's lock once.
    CADOOperacao operacao(m_pTabHora ? m_pTabHora->GetDatabase() : nullptr);
    // The legend's place lives in the screen box until now; it must reach the model before the
    // write, or the old place would be stored.
    if (m_bLegenda && m_pLegenda)
        GuardaPosicaoLegenda();
    if (!AntesDeGravarSave() || !GravaHorario())
        return false;
    // Only a written grid becomes what "No" on closing brings back, and the window unchanged: a
    // write that failed keeps both, so that the edit is saved or given up later.
    GuardaCopias();
    m_pDoc->SetModifiedFlag(false);
    return true;
}

void COvWndHor::GuardaCopias() {
    // Copies the content into the shared backup instead of replacing the object, so the other
    // windows of the document keep a valid pointer to it.
    if (m_pGrelha && m_pCopia)
        *m_pCopia = *m_pGrelha;
    if (m_pDoc)
        m_pDoc->GuardaLegenda();
    GuardaCopiasExtra();
}

// True when the window may close. False after Cancel, a failed check, a failed write or a refused
// revert; the document then stays marked as changed and the undo steps remain.
bool COvWndHor::PerguntaFechar() {
    if (m_pHorario)
        m_pHorario->StopExport();
    CFramePrincipal* mf = GetMainFrame();
    if (!m_pDoc || !m_pDoc->IsModified()) {
        if (mf)
            mf->ClearCmdHorario();
        return true;
    }
    const int botoes = BotoesPergunta();
    const int r = AskQuestionBox(m_pDoc->GetTitle() + TextoModificado(), QStringLiteral("Horário alterado"),
                                 botoes, MB_ICONQUESTION);
    if (r == IDCANCEL)
        return false;
    if (r == IDYES || r == IDOK) {
        if (m_bLegenda && m_pLegenda)
            GuardaPosicaoLegenda();
        // The checks before the write and the write itself wait for another program's lock once.
        CADOOperacao operacao(m_pTabHora ? m_pTabHora->GetDatabase() : nullptr);
        if (!AntesDeGravar())
            return false;
        // Set before the write; a real print of the lessons in Imprimir sets it back to false.
        m_pHorario->SetAlterado(true);
        CWaitCursor espera;
        // A write that failed (the store has said why) keeps the window open and changed, with
        // its undo steps: closing or leaving asks again.
        if (!GravaHorario())
            return false;
        GuardaCopias();
        // The box goes away without storing its place again, which was done before the write.
        if (m_pLegenda) {
            m_pLegenda.reset();
            m_bLegenda = false;
        }
    } else {
        // The grid put back is a change of what an optimisation run reads.
        if (!ComandosOptimizacao::Passa(m_pTabHora, ComandosOptimizacao::EdicaoHorario) || !RepoeCopia())
            return false;
    }
    m_pDoc->SetModifiedFlag(false);
    if (mf)
        mf->ClearCmdHorario();
    return true;
}

bool COvWndHor::CanClose() {
    // While another window shows the same document, closing this one loses nothing, so the
    // question waits for the last.
    if (m_pDoc && m_pDoc->GetViews().size() > 1)
        return true;
    return PerguntaFechar();
}

void COvWndHor::OnCloseView() {
    // Acts for the document's last view alone; with other views open, document and undo steps live
    // on.
    if (!m_pDoc || m_pDoc->GetViews().size() != 1)
        return;
    // No undo record may outlive the document it points at.
    if (CFramePrincipal* mf = GetMainFrame())
        mf->ClearCmdHorario();
    m_pDoc->FechaDocumento();
}

// Legend -----------------------------------------------------------------------------------------

bool COvWndHor::GetPosicaoLegendaMostrada(int& x, int& y) const {
    if (!m_bLegenda || !m_pLegenda)
        return false;
    const QPoint g = m_pLegenda->GetPosicaoGrelha();
    // Rounds up to whole cells on both sides of zero. With a step of 100, 100 gives 1, 101 gives 2
    // and -150 gives -1, because integer division already cuts negative values towards zero.
    auto teto = [](int v, int passo) { return v > 0 ? (v + passo - 1) / passo : -((-v) / passo); };
    x = teto(g.x() - XPrimeiroDia, PassoDia);
    y = teto(g.y() - YPrimeiraLinha, PassoHora);
    return true;
}

void COvWndHor::GuardaPosicaoLegenda() {
    int x = 0;
    int y = 0;
    // A hidden legend has no place on screen, and the one in the model is then left alone.
    if (m_pHorario && GetPosicaoLegendaMostrada(x, y))
        m_pHorario->SetPosicaoLegenda(x, y);
}

void COvWndHor::ToggleLegenda() {
    if (m_bLegenda) {
        // Must come before the flag and the box are reset, since the place is read from the box.
        GuardaPosicaoLegenda();
        m_bLegenda = false;
        m_pLegenda.reset();
        // Compares once the new place is in the model.
        if (m_pDoc)
            m_pDoc->AvaliaLegenda();
        update();
        return;
    }
    m_bLegenda = true;
    int px = 0, py = 0;
    if (m_pHorario)
        m_pHorario->GetPosicaoLegenda(px, py);
    m_pLegenda = std::make_unique<CDragRect>(this, QPoint(px, py), QPoint(XPrimeiroDia, YPrimeiraLinha),
                                             TextoLegenda(), QPoint(PassoDia / 2, PassoHora / 2));
    update();
    // Showing the legend makes the document changed but adds no undo step.
    m_pDoc->MarcaAlteracaoSemAnular();
}

void COvWndHor::PrendeLegenda() {
    if (!m_pLegenda)
        return;
    // Called when a legend drag ends. A box dropped past an edge is brought back until about half
    // a cell of it lies over the grid, so that it can still be grabbed.
    const int hc = PassoDia / 2, hr = PassoHora / 2;
    QRect r = m_pLegenda->GetRect();
    const QPoint g = m_pLegenda->GetPosicaoGrelha();
    const int esquerda0 = XPrimeiroDia, topo0 = YPrimeiraLinha;
    const int direitaUltima = XPrimeiroDia + m_nDias * PassoDia - Margem;
    const int fundoUltima = YPrimeiraLinha + m_nLinhas * PassoHora - Margem;
    if (g.x() + r.width() < esquerda0 + hc)
        r.moveRight(esquerda0 + hc - 1);
    else if (g.x() > direitaUltima - hc)
        r.moveLeft(direitaUltima - hc - m_Origem.x());
    if (g.y() + r.height() < topo0 + hr)
        r.moveBottom(topo0 + hr - 1);
    else if (g.y() > fundoUltima - hr)
        r.moveTop(fundoUltima - hr - m_Origem.y());
    m_pLegenda->SetRect(r);
}

// Printing ---------------------------------------------------------------------------------------

void COvWndHor::Imprime(QPrinter& printer, bool preferencias) {
    if (!m_pHorario)
        return;
    QPainter p(&printer);
    // The page is measured in the printer's own pixels, so the timetable is laid out for the real
    // resolution, in the preview as on paper.
    const QRect pagina = printer.pageLayout().paintRectPixels(printer.resolution());
    m_pHorario->DrawHorario(p, pagina.size(), preferencias);
}

void COvWndHor::Imprimir(bool preferencias, bool previsao) {
    m_bPreferencias = preferencias;
    QPrinter printer(QPrinter::HighResolution);
    if (previsao) {
        CPrevisaoImpressao dialogo(&printer, this);
        // The preview may ask for the page more than once, and each time it is drawn anew with the
        // preferences chosen at the start.
        connect(&dialogo, &CPrevisaoImpressao::paintRequested, this,
                [this, preferencias](QPrinter* pr) { Imprime(*pr, preferencias); });
        dialogo.exec();
        if (CFramePrincipal* mf = GetMainFrame())
            mf->SetOperationMode(CFramePrincipal::ModoHorario);
    } else {
        // The timetable is one page.
        if (CImpressora::Pede(&printer, 1, this)) {
            Imprime(printer, preferencias);
            // A real print of the lessons counts as this timetable's output.
            if (!preferencias && m_pHorario)
                m_pHorario->SetAlterado(false);
        }
    }
    m_bPreferencias = false;
}

// Commands ---------------------------------------------------------------------------------------

bool COvWndHor::OnCommand(int id) {
    // True although nothing was done: the command is used up here, and ExecutaComando does not
    // offer it to the frames.
    if (IsComandoAlteracao(id) && !ComandosOptimizacao::Passa(m_pTabHora, ComandosOptimizacao::EdicaoHorario))
        return true;
    // Lives until Comando returns, so all changes of one command belong to one user action.
    CAccaoHorario accao(m_pTabHora);
    return Comando(id);
}

bool COvWndHor::Comando(int id) {
    // Taken before anything moves: the cases below scroll and select, which changes the members,
    // and still compare with where they started.
    const int fd = GetPrimeiroDia(), fr = GetPrimeiraLinha();
    const int cd = m_nDiaActual, cr = m_nLinhaActual;
    const bool selecao = m_nSelecionadas > 0;
    switch (id) {
    case 32778:
        m_bInserir = true;
        InsertAulas();
        return true;
    case 112:
        SetCursorModo(CursorInserir);
        m_bInserir = true;
        setFocus();
        return true;
    case 32811:
        // Arms the mode for painting with the mouse, while 32812 below applies it to the present
        // selection at once. The test keeps a second command from starting over.
        if (!m_nProibir) {
            SetCursorModo(CursorProibir);
            m_nProibir = 1;
        }
        return true;
    case 32812:
        if (!m_nProibir) {
            m_nProibir = 1;
            ApplyProibicao();
        }
        return true;
    case 32914:
    case 32915:
    case 32916: {
        // Turns the command into level 1 to 3: 32915 - 32913 = 2. The commands 32918 to 32920
        // below do the same from 32917.
        const int nivel = id - 32913;
        if (m_nEscolha != nivel) {
            SetCursorModo(nivel == 1 ? CursorEscolha1 : nivel == 2 ? CursorEscolha2 : CursorEscolha3);
            m_nEscolha = nivel;
        }
        return true;
    }
    case 32918:
    case 32919:
    case 32920: {
        const int nivel = id - 32917;
        if (m_nEscolha != nivel) {
            m_nEscolha = nivel;
            ApplyEscolha();
        }
        return true;
    }
    case 32985:
        m_pTabHora->ApagaPreferencias(m_pDoc, m_pHorario);
        m_pDoc->RefreshHorarioViews(nullptr);
        m_pDoc->SetModifiedFlag(true);
        return true;
    case 32794:
        // The undo steps go only with the edits they undo: once written.
        if (SaveHorario())
            if (CFramePrincipal* mf = GetMainFrame())
                mf->ClearCmdHorario();
        return true;
    case 32782:
        if (m_nLinhas > 0)
            ToggleLegenda();
        return true;
    case 32791:
        Imprimir(false, false);
        return true;
    case 32790:
        Imprimir(false, true);
        return true;
    case 32939:
        Imprimir(true, false);
        return true;
    case 32938:
        Imprimir(true, true);
        return true;
    case 32946:
        m_pDoc->OnExportar();
        return true;
    case 33043:
        // From the pane the same key must not ask for the pane's focus again, so this acts just
        // while the grid has it.
        if (hasFocus())
            if (COrvoHoraFrame* frame = GetHoraFrame())
                frame->FocusPane();
        return true;
    case 32855:
        if (selecao && cr < m_nLinhas - 1) {
            ClearSelection();
            // Scrolls first when the next row is not wholly in view. With first row 2 and 5 whole
            // rows, row 6 is the last; going to 7 makes row 3 the first, and rows 3 to 7 show.
            if (cr + 1 > fr + m_nLinhasInteiras - 1)
                ScrollRowsTo(fr + 1);
            SelectCell(cd, cr + 1);
        }
        return true;
    case 32854:
        if (selecao && cr > 0) {
            ClearSelection();
            SelectCell(cd, cr - 1);
            // Upwards the first visible row is always whole, so scrolling is needed just when
            // leaving it.
            if (cr == fr)
                ScrollRowsTo(fr - 1);
        }
        return true;
    case 32856:
        if (selecao && cd < m_nDias - 1) {
            ClearSelection();
            // The same test as for rows, written from the other side: cd + 1 lies beyond the last
            // whole day.
            if (cd - fd + 1 > m_nDiasInteiros - 1)
                ScrollDaysTo(fd + 1);
            SelectCell(cd + 1, cr);
        }
        return true;
    case 32857:
        if (selecao && cd > 0) {
            ClearSelection();
            SelectCell(cd - 1, cr);
            if (cd == fd)
                ScrollDaysTo(fd - 1);
        }
        return true;
    case 32859:
        if (selecao && cr < m_nLinhas - 1) {
            // The Shift commands scroll like the plain ones but do not clear, so the anchor stays
            // and the corner moves one step.
            if (cr + 1 > fr + m_nLinhasInteiras - 1)
                ScrollRowsTo(fr + 1);
            ExtendSelection(cd, cr + 1);
        }
        return true;
    case 32858:
        if (selecao && cr > 0) {
            ExtendSelection(cd, cr - 1);
            if (cr == fr)
                ScrollRowsTo(fr - 1);
        }
        return true;
    case 32949:
        if (selecao && cd < m_nDias - 1) {
            if (cd - fd + 1 > m_nDiasInteiros - 1)
                ScrollDaysTo(fd + 1);
            ExtendSelection(cd + 1, cr);
        }
        return true;
    case 32950:
        if (selecao && cd > 0) {
            ExtendSelection(cd - 1, cr);
            if (cd == fd)
                ScrollDaysTo(fd - 1);
        }
        return true;
    case 32852:
        if (selecao) {
            ClearSelection();
            SelectCell(0, 0);
        }
        ScrollRowsTo(0);
        ScrollDaysTo(0);
        return true;
    case 32853:
        if (selecao) {
            ClearSelection();
            // Both values lie past the last index, and SelectCell brings them to the last cell.
            SelectCell(m_nDias, m_nHoras);
        }
        // Brings the last row whole to the bottom: 10 rows with 4 whole ones give first row 6,
        // showing 6 to 9. Fewer rows than fit give a negative number, which is clamped to 0.
        ScrollRowsTo(m_nLinhas - m_nLinhasInteiras);
        ScrollDaysTo(m_nDias - m_nDiasInteiros);
        return true;
    case 32850:
        ClearSelection();
        // A page is one row less than the rows that start in view, so the bottom row becomes the
        // top one: from row 0 with 5 rows started, the new first row is 4. Scroll and selection
        // are both clamped at the end.
        ScrollRowsTo(fr + m_nLinhasComecam - 1);
        SelectCell(cd, cr + m_nLinhasComecam - 1);
        return true;
    case 32851:
        ClearSelection();
        ScrollRowsTo(fr - m_nLinhasComecam + 1);
        SelectCell(cd, cr - m_nLinhasComecam + 1);
        return true;
    default:
        return false;
    }
}

std::optional<bool> COvWndHor::IsCommandEnabled(int id) const {
    if (IsAlteraGrelha(id))
        return m_nLinhas > 0 && PodeAlterar();
    switch (id) {
    case 32794:
        return m_pDoc && m_pDoc->IsModified();
    case 32782:
        return m_nLinhas > 0;
    case 112:
    case 32790:
    case 32791:
    case 32938:
    case 32939:
    case 32946:
    case 33043:
    case 32850:
    case 32851:
    case 32852:
    case 32853:
    case 32854:
    case 32855:
    case 32856:
    case 32857:
    case 32858:
    case 32859:
    case 32949:
    case 32950:
        return true;
    default:
        // No answer, as opposed to false: ExecutaComando then tries OnCommand all the same.
        return std::nullopt;
    }
}

std::optional<bool> COvWndHor::IsCommandChecked(int id) const {
    if (id == 32782)
        return m_bLegenda && m_pLegenda;
    return std::nullopt;
}

// Mouse and keys ---------------------------------------------------------------------------------

void COvWndHor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    else
        COrvoView::mousePressEvent(event);
}

void COvWndHor::mouseReleaseEvent(QMouseEvent* event) {
    // A release ends a drag, a paint or an insertion: one user action. One armed before an
    // optimisation run began is refused, and the release only ends the selection.
    const bool altera = m_bInserir || m_bArrastar || m_nProibir != 0 || m_nEscolha != 0;
    if (event->button() == Qt::LeftButton && altera &&
        !ComandosOptimizacao::Passa(m_pTabHora, ComandosOptimizacao::EdicaoHorario)) {
        // Disarms every mode, so that the release handled below finds nothing left to apply.
        m_bInserir = m_bArrastar = false;
        m_nProibir = m_nEscolha = 0;
        SetCursorModo(CursorNenhum);
    }
    // Begun after the refusal and kept until the handler returns, so everything the release
    // changes is one action.
    CAccaoHorario accao(m_pTabHora);
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnRButtonUp(event->position().toPoint());
    else
        COrvoView::mouseReleaseEvent(event);
}

void COvWndHor::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->position().toPoint());
}

void COvWndHor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Opens the current cell, which the first press of the double click has set, and not the cell
    // under the pointer.
    if (TFieldHora* c = GetCelula(m_nDiaActual, m_nLinhaActual))
        OpenCell(m_nDiaActual + 1, c->GetHora());
}

void COvWndHor::OnLButtonDown(QPoint p) {
    m_bBotao = true;
    if (m_nLinhas <= 0)
        return;
    // The legend is drawn over the cells, so it gets the press first, and the cell beneath does
    // not see it.
    if (m_bLegenda && m_pLegenda && m_pLegenda->GetRect().contains(p)) {
        m_bMoveLegenda = true;
        m_PontoLegenda = p;
        return;
    }
    if (m_bPressCelula)
        return;
    m_bPressCelula = true;
    if (p.x() < XPrimeiroDia || p.y() < YPrimeiraLinha)
        return;
    const QPoint g = p + m_Origem;
    for (auto& coluna : m_Celulas)
        for (auto& c : coluna)
            if (c->GetRect().contains(g)) {
                c->OnPress();
                return;
            }
}

void COvWndHor::OnLButtonUp(QPoint) {
    if (m_bMoveLegenda) {
        m_bMoveLegenda = false;
        m_bBotao = false;
        // Clamped before AvaliaLegenda, so that the place judged is the one the box ends up in.
        PrendeLegenda();
        if (m_pDoc)
            m_pDoc->AvaliaLegenda();
        update();
        return;
    }
    if (!m_bBotao)
        return;
    m_bBotao = false;
    if (!m_bPressCelula)
        return;
    m_bPressCelula = false;
    // The release goes to the current cell, the last one the drag reached, even if the pointer is
    // elsewhere by now.
    if (TFieldHora* c = GetCelula(m_nDiaActual, m_nLinhaActual))
        c->OnRelease();
}

void COvWndHor::OnRButtonUp(QPoint) {}

void COvWndHor::OnMouseMove(QPoint p) {
    if (m_bMoveLegenda && m_pLegenda) {
        // Moves by the distance since the last event, so the box keeps its place relative to the
        // pointer.
        m_pLegenda->Move(p - m_PontoLegenda);
        m_PontoLegenda = p;
        const QRect r = m_pLegenda->GetRect();
        // Past an edge the grid follows by one day or row per mouse event; the scroll methods stop
        // it at the ends.
        if (r.left() < 0)
            ScrollDaysTo(GetPrimeiroDia() - 1);
        else if (r.right() > width() - m_pVBar->width())
            ScrollDaysTo(GetPrimeiroDia() + 1);
        if (r.top() < 0)
            ScrollRowsTo(GetPrimeiraLinha() - 1);
        else if (r.bottom() > height() - m_pHBar->height())
            ScrollRowsTo(GetPrimeiraLinha() + 1);
        update();
        return;
    }
    if (m_nLinhas <= 0)
        return;
    const QPoint g = p + m_Origem;
    int d = -1, r = -1;
    // The inner break leaves just one loop; the test of d ends the outer one.
    for (int i = 0; i < static_cast<int>(m_Celulas.size()) && d < 0; ++i)
        for (int j = 0; j < static_cast<int>(m_Celulas[static_cast<size_t>(i)].size()); ++j)
            if (m_Celulas[static_cast<size_t>(i)][static_cast<size_t>(j)]->GetRect().contains(g)) {
                d = i;
                r = j;
                break;
            }
    if (d < 0)
        return;
    const int cd = m_nDiaActual, cr = m_nLinhaActual;
    const int fd = GetPrimeiroDia(), fr = GetPrimeiraLinha();
    if (m_bPressCelula) {
        // Goes at most one row and one day per event towards the pointer, since PassoSelecao
        // accepts single steps. From (1,1) with the pointer on (3,3), cell (1,2) is told first and
        // then (2,2). The neighbour lies between two existing cells or is the target, so GetCelula
        // finds it.
        int linha = cr;
        if (r < cr) {
            if (r < fr)
                ScrollRowsTo(fr - 1);
            linha = cr - 1;
            GetCelula(cd, linha)->OnDragOver();
        } else if (r > cr) {
            if (r > fr + m_nLinhasInteiras - 1)
                ScrollRowsTo(fr + 1);
            linha = cr + 1;
            GetCelula(cd, linha)->OnDragOver();
        }
        if (d < cd) {
            if (d < fd)
                ScrollDaysTo(fd - 1);
            GetCelula(cd - 1, linha)->OnDragOver();
        } else if (d > cd) {
            if (d > fd + m_nDiasInteiros - 1)
                ScrollDaysTo(fd + 1);
            GetCelula(cd + 1, linha)->OnDragOver();
        }
    } else if (m_bArrastar) {
        // A dragged block scrolls step by step too, but the cell under the pointer itself gets the
        // event.
        if (r < fr)
            ScrollRowsTo(fr - 1);
        else if (r > fr + m_nLinhasInteiras - 1)
            ScrollRowsTo(fr + 1);
        if (d < fd)
            ScrollDaysTo(fd - 1);
        else if (d > fd + m_nDiasInteiros - 1)
            ScrollDaysTo(fd + 1);
        GetCelula(d, r)->OnDragOver();
    }
}

void COvWndHor::wheelEvent(QWheelEvent* event) {
    // Three rows per event, downwards for a negative delta; the clamp in ScrollRowsTo takes care
    // of the ends.
    const int passo = event->angleDelta().y() < 0 ? 3 : -3;
    ScrollRowsTo(GetPrimeiraLinha() + passo);
    event->accept();
}

bool COvWndHor::VerMarcas(bool ver) {
    bool mudou = false;
    for (auto& coluna : m_Celulas)
        for (auto& c : coluna)
            if (c->IsVerMarcas() != ver) {
                c->SetVerMarcas(ver);
                mudou = true;
            }
    if (mudou)
        update();
    return mudou;
}

void COvWndHor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2) {
        if (m_nDias > 0)
            VerMarcas(true);
        event->accept();
        return;
    }
    COrvoView::keyPressEvent(event);
}

void COvWndHor::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2) {
        // Qt reports releases between the repeats of a held key; they are ignored, or the marks
        // would flicker until the key is really let go.
        if (m_nDias > 0 && !event->isAutoRepeat())
            VerMarcas(false);
        event->accept();
        return;
    }
    COrvoView::keyReleaseEvent(event);
}
