/*
 * Runs the common life of a record form: building the field grid, showing and saving records,
 * commands, keyboard focus and closing. Abre opens the window and then calls OnInitialUpdate,
 * where a subclass sets its cursor. Commands arrive through OnCommand and mostly pass to the
 * record controller, which reaches the cursor through an adapter held here. An event filter on the
 * whole application turns Enter into a move to the next control and Delete into a row removal on
 * registered lists. Read-only state decides which controls and commands are available.
 */
#include "forms/OrvoFormView.h"

#include "controls/ColadorPt.h"
#include "controls/FMEdit.h"
#include "controls/RedStatic.h"
#include "framework/CommandRegistry.h"
#include "framework/CommandTable.h"
#include "framework/DialogRunner.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoChildFrame.h"
#include "framework/OrvoTabListFrm.h"
#include "model/Epoca.h"
#include "pickers/DlgSelec.h"
#include "platform/MessageHandler.h"
#include "reportsui/OrvoListaView.h"
#include "store/OrvoCursor.h"
#include "store/TabHora.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>

namespace {

// The edit box of a control: itself, or the edit part of an editable combo box.
QLineEdit* EditDe(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    // A combo box that is not editable has no line edit and gives null, so the clipboard commands
    // do nothing on it.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    return nullptr;
}

// The clipboard operation on the control that has the focus; nothing when none has it.
// The members may be const (copy) or not (cut, paste: nothing in a box the user cannot change,
// which QLineEdit's own cut and paste do not ask).
template <class E, class T, class P> void NoFoco(E edit, T texto, P plano, bool altera) {
    QWidget* foco = QApplication::focusWidget();
    if (QLineEdit* e = EditDe(foco)) {
        if (!altera || !e->isReadOnly())
            std::invoke(edit, e);
    } else if (auto* t = qobject_cast<QTextEdit*>(foco))
        std::invoke(texto, t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(foco))
        std::invoke(plano, p);
}

// An editable combo box holds its line edit as a direct child, and findChildren returns both. The
// loops below use this test to leave the inner edit to its combo box.
bool DentroDeCombo(const QWidget* w) {
    return w && qobject_cast<QComboBox*>(w->parentWidget());
}

} // namespace

const QString COrvoFormView::kValidChars =
    QStringLiteral("0123456789qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM []_-/\\.");

COrvoFormView::COrvoFormView(CFramePrincipal* mainFrame, QWidget* parent)
    : COrvoView(parent), m_pMainFrame(mainFrame), m_Controller(this), m_sDecimal(QLocale().decimalPoint()) {
    // The form itself stays out of the focus chain's stops; its controls take the focus.
    setFocusPolicy(Qt::NoFocus);
}

// Both are undone while the form is still whole: the filter reads its members, and the controller
// holds a plain pointer to the adapter, which is destroyed with them.
COrvoFormView::~COrvoFormView() {
    qApp->removeEventFilter(this);
    m_Controller.SetTabela(nullptr);
}

void COrvoFormView::Abre(CFramePrincipal* mainFrame, COrvoChildFrame* frame, COrvoFormView* form, int mode,
                         const QString& title, int openFlag) {
    mainFrame->OpenChildWindow(frame, form, mode, title, openFlag);
    // The flag and title are stored before OnInitialUpdate, so they are in place for whatever it
    // triggers. OnCloseForm later releases the flag, and PerguntaRecusado puts the title in its
    // question.
    form->SetOpenFlag(openFlag);
    form->m_sTitulo = title;
    form->OnInitialUpdate();
    // The window fits the form exactly.
    frame->adjustSize();
    form->Actualiza();
}

void COrvoFormView::OnInitialUpdate() {
    // Enter becomes Tab in every control of the form, whatever the control does with it. The
    // filter goes in once the form is built: a subclass's filter reads its controls, which its
    // constructor is still making while the base's runs.
    qApp->installEventFilter(this);
    m_Controller.Inicia();
}

TabHora* COrvoFormView::GetTabHora() const {
    return m_pMainFrame ? m_pMainFrame->GetTabHora() : nullptr;
}

// The order follows the pointers: the controller lets go of the adapter, the adapter goes before
// the cursor it points to, and then the new pair is built. A null cursor leaves the controller
// without a table.
void COrvoFormView::SetCursor(std::unique_ptr<OrvoCursor> cursor) {
    m_Controller.SetTabela(nullptr);
    m_pTabelaCursor.reset();
    m_pCursor = std::move(cursor);
    if (m_pCursor) {
        m_pTabelaCursor = std::make_unique<RecordFormController::TabelaCursor>(m_pCursor.get());
        m_Controller.SetTabela(m_pTabelaCursor.get());
    }
}

// Without a cursor, or when the column size is 0, the field keeps its current limit. An FMEdit
// takes the size through its own setter instead of setMaxLength.
void COrvoFormView::LimitaCampo(QLineEdit* field, const QString& coluna) const {
    const int tamanho = m_pCursor ? m_pCursor->GetTamanhoCampo(coluna) : 0;
    if (auto* edit = qobject_cast<FMEdit*>(field); edit && tamanho > 0)
        edit->SetComprimento(tamanho);
    else if (field && tamanho > 0)
        field->setMaxLength(tamanho);
}

void COrvoFormView::AdicionaLinha(const QString& label, QWidget* control, bool obrigatorio) {
    // The grid is made with the first row, so a form that adds none can still be given another
    // layout.
    if (!m_pGrelha) {
        m_pGrelha = new QGridLayout(this);
        m_pGrelha->setColumnStretch(1, 1);
        // An empty far row takes the spare height and keeps the real rows together at the top.
        m_pGrelha->setRowStretch(1000, 1);
    }
    const int linha = m_nLinhas++;
    QLabel* rotulo = obrigatorio ? new CRedStatic(label, this) : new QLabel(label, this);
    // The buddy lets a mnemonic in the label, such as "&Nome", move the focus to the control.
    rotulo->setBuddy(control);
    control->setParent(this);
    m_pGrelha->addWidget(rotulo, linha, 0);
    m_pGrelha->addWidget(control, linha, 1);
}

FMEdit* COrvoFormView::AdicionaCampo(const QString& label, bool obrigatorio, bool chave) {
    auto* campo = new FMEdit(this);
    if (chave)
        campo->SetValidChars(kValidChars);
    AdicionaLinha(label, campo, obrigatorio);
    return campo;
}

// The sort is stable, so entries with equal texts stay in the order given. Each keeps its data
// beside its text.
void COrvoFormView::PreencheOrdenado(QComboBox* combo, std::vector<std::pair<QString, QVariant>> itens) {
    std::stable_sort(itens.begin(), itens.end(),
                     [](const auto& a, const auto& b) { return CColadorPt::Antes(a.first, b.first); });
    for (const auto& [texto, dado] : itens)
        combo->addItem(texto, dado);
    // Qt makes the first item added to an empty combo box current; this returns it to no choice.
    combo->setCurrentIndex(-1);
}

void COrvoFormView::PreencheEpocas(QComboBox* combo) const {
    if (const TabHora* tab = GetTabHora())
        for (const auto& e : tab->GetEpocas())
            if (e && !e->IsSemana())
                combo->addItem(e->GetSigla());
    combo->setCurrentIndex(-1);
}

// MatchFixedString compares whole texts but ignores case, so "inf" selects "INF". A text that is
// not found gives -1, which clears the choice just as an empty one does.
void COrvoFormView::SelecionaExacto(QComboBox* combo, const QString& texto) {
    combo->setCurrentIndex(texto.isEmpty() ? -1 : combo->findText(texto, Qt::MatchFixedString));
}

// A sigla of blanks counts as none and gives null without a lookup.
TEpoca* COrvoFormView::EpocaPorSigla(const QString& sigla) const {
    TabHora* tab = GetTabHora();
    return tab && !sigla.trimmed().isEmpty() ? tab->GetEpocaPorSigla(sigla.trimmed()) : nullptr;
}

// The record being edited is settled first, since the search moves the cursor away from it. If
// that is refused the picker is not shown, and if the picker is cancelled the cursor is not moved.
// True means that a search ran.
bool COrvoFormView::ProcuraCom(TDlgSelec& picker, const std::function<void()>& procura) {
    if (!DeixaRegisto())
        return false;
    if (!CDialogRunner::Accepted(picker))
        return false;
    procura();
    ShowRecord();
    return true;
}

// Unlike ProcuraCom, this leaves the record alone: opening a list needs neither a cursor move nor
// a reload of the fields.
bool COrvoFormView::ListaCom(TDlgSelec& picker, const std::function<void()>& abre) {
    if (!CDialogRunner::Accepted(picker))
        return false;
    abre();
    return true;
}

void COrvoFormView::AbreLista(ReportTable tabela, const QStringList& condicoes) {
    if (!m_pMainFrame)
        return;
    // Copied out first, because the table is moved into the view below.
    const QString titulo = tabela.titulo;
    auto* frame = new COrvoTabListFrm(m_pMainFrame, this, GetTabHora(), condicoes);
    auto* view = new COrvoListaView(std::move(tabela), m_pMainFrame);
    m_pMainFrame->OpenChildWindow(frame, view, CFramePrincipal::ModoTabela, titulo, 0);
}

void COrvoFormView::ShowRecord() {
    m_Controller.ShowRecord();
    // Every text selected, as a record shown is ready to be typed over.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (!DentroDeCombo(edit)) {
            edit->setCursorPosition(0);
            edit->selectAll();
        }
}

bool COrvoFormView::SaveRecord() {
    return m_Controller.SaveRecord();
}

void COrvoFormView::InsertRecord() {
    m_Controller.InsertRecord();
}

void COrvoFormView::DeleteRecord() {
    m_Controller.DeleteRecord();
}

// Text boxes turn read-only rather than disabled, so their contents can still be selected and
// copied. Combo boxes, buttons, item views and spin boxes are disabled as a whole, which also
// stops the Delete key on registered lists.
void COrvoFormView::SetReadOnly(bool readOnly) {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!DentroDeCombo(edit))
                edit->setReadOnly(readOnly);
        } else if (auto* texto = qobject_cast<QTextEdit*>(w)) {
            texto->setReadOnly(readOnly);
        } else if (auto* plano = qobject_cast<QPlainTextEdit*>(w)) {
            plano->setReadOnly(readOnly);
        } else if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
                   qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            w->setEnabled(!readOnly);
        }
    }
    // Editing starts in the key field, when the form has one.
    if (!readOnly && m_pCampoChave)
        m_pCampoChave->setFocus(Qt::OtherFocusReason);
}

// Combo boxes and text boxes are emptied. Check boxes and item views keep their state here, so a
// form that has them must reset them in its override.
void COrvoFormView::ClearFields() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setCurrentIndex(-1);
            // An editable combo box can hold typed text that matches no item.
            if (combo->isEditable())
                combo->clearEditText();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!DentroDeCombo(edit))
                edit->clear();
        } else if (auto* texto = qobject_cast<QTextEdit*>(w)) {
            texto->clear();
        } else if (auto* plano = qobject_cast<QPlainTextEdit*>(w)) {
            plano->clear();
        }
    }
}

bool COrvoFormView::CaixasAceitam() {
    return FMEdit::VerificaNumeros(this);
}

// Only the key field is checked, and only if it is an FMEdit; with no such field the form counts
// as valid.
bool COrvoFormView::FieldsValid() const {
    const auto* chave = qobject_cast<const FMEdit*>(m_pCampoChave);
    return !chave || chave->IsValid();
}

void COrvoFormView::OnCloseForm() {
    // Closing can be reported more than once; the flag and the record are dealt with the first
    // time only.
    if (m_bFechado)
        return;
    m_bFechado = true;
    if (m_nOpenFlag && m_pMainFrame)
        m_pMainFrame->SetOpenFlag(m_nOpenFlag, false);
    // The window has agreed to go (CanClose), which left the form reading; a close that did not
    // ask it writes the record being edited, unless it was refused, and never asks here.
    if (!m_Controller.IsRecusado())
        m_Controller.SaveRecord();
}

void COrvoFormView::OnCloseView() {
    OnCloseForm();
}

bool COrvoFormView::CanClose() {
    if (m_bFechado)
        return true;
    if (!m_Controller.Fecha())
        return false;
    // Written or dropped: the close that follows writes nothing again.
    m_Controller.ForcaLeitura();
    return true;
}

// Leaves editing without closing the form. False means the record could not be left, and the
// fields are not reloaded. Otherwise they are filled again from the record before the form is put
// into reading.
bool COrvoFormView::SaiDaEdicao() {
    if (IsReadOnly())
        return true;
    if (!DeixaRegisto())
        return false;
    ShowRecord();
    m_Controller.ForcaLeitura();
    return true;
}

int COrvoFormView::PerguntaRecusado() {
    return AskQuestion(RecordFormController::TextoPerguntaRecusado(m_sTitulo), MB_YESNOCANCEL);
}

// Without a timetable store, or with one that has no database, there is nothing to ask and editing
// is allowed.
bool COrvoFormView::EdicaoPermitida() {
    TabHora* tab = GetTabHora();
    return !tab || !tab->GetDatabase() || tab->VerificaAlteracao();
}

void COrvoFormView::OnEditar() {
    m_Controller.Editar();
}

void COrvoFormView::OnInserir() {
    InsertRecord();
    // A new record is typed from its first field on, wherever the caret was.
    if (!IsReadOnly())
        FocaPrimeiroCampo();
}

// Walks the focus chain from the form itself until it comes round again. The chain covers the
// whole window, hence the isAncestorOf test. Buttons are passed over, and so are widgets that hand
// their focus to a proxy.
void COrvoFormView::FocaPrimeiroCampo() {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() && !DentroDeCombo(w) && !qobject_cast<QAbstractButton*>(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void COrvoFormView::OnApagar() {
    DeleteRecord();
}

void COrvoFormView::OnAnterior() {
    m_Controller.Move(RecordFormController::Anterior);
}

void COrvoFormView::OnSeguinte() {
    m_Controller.Move(RecordFormController::Seguinte);
}

void COrvoFormView::OnPrimeiro() {
    m_Controller.Move(RecordFormController::Primeiro);
}

void COrvoFormView::OnUltimo() {
    m_Controller.Move(RecordFormController::Ultimo);
}

void COrvoFormView::OnEscape() {
    m_Controller.Escape();
}

void COrvoFormView::OnEditCut() {
    NoFoco(&QLineEdit::cut, &QTextEdit::cut, &QPlainTextEdit::cut, true);
}

// Copying changes nothing, so it also works in read-only boxes.
void COrvoFormView::OnEditCopy() {
    NoFoco(&QLineEdit::copy, &QTextEdit::copy, &QPlainTextEdit::copy, false);
}

void COrvoFormView::OnEditPaste() {
    NoFoco(&QLineEdit::paste, &QTextEdit::paste, &QPlainTextEdit::paste, true);
}

QString COrvoFormView::OnUpdateContador() const {
    return m_sFormatoContador.isEmpty() ? QString() : m_Controller.TextoContador(m_sFormatoContador);
}

QString COrvoFormView::GetIndicator(int id) const {
    if (id == ID_INDICADOR_CONTADOR)
        return OnUpdateContador();
    if (id == ID_INDICADOR_MODO)
        return OnUpdateModo();
    return QString();
}

// Returns false for a command that is not the form's, without refreshing anything. After a handled
// one the actions are refreshed, since it may have changed the mode or the record.
bool COrvoFormView::OnCommand(int id) {
    switch (id) {
    case ID_EDITAR:
        OnEditar();
        break;
    case ID_INSERIR:
        OnInserir();
        break;
    case ID_APAGAR:
        OnApagar();
        break;
    case ID_PROCURAR:
        OnProcurar();
        break;
    case ID_LISTAR:
        OnListar();
        break;
    case ID_ANTERIOR:
        OnAnterior();
        break;
    case ID_SEGUINTE:
        OnSeguinte();
        break;
    case ID_PRIMEIRO:
        OnPrimeiro();
        break;
    case ID_ULTIMO:
        OnUltimo();
        break;
    case ID_ESCAPE:
        OnEscape();
        break;
    case ID_EDIT_CUT:
        OnEditCut();
        break;
    case ID_EDIT_COPY:
        OnEditCopy();
        break;
    case ID_EDIT_PASTE:
        OnEditPaste();
        break;
    default:
        return false;
    }
    Actualiza();
    return true;
}

// An empty result means the form has no say on the command, which differs from false, meaning
// disabled. Inserting and deleting need edit mode; the other commands listed work in both modes.
std::optional<bool> COrvoFormView::IsCommandEnabled(int id) const {
    switch (id) {
    case ID_INSERIR:
    case ID_APAGAR:
        return !IsReadOnly();
    case ID_EDITAR:
    case ID_PROCURAR:
    case ID_LISTAR:
    case ID_ANTERIOR:
    case ID_SEGUINTE:
    case ID_PRIMEIRO:
    case ID_ULTIMO:
    case ID_ESCAPE:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
        return true;
    default:
        return std::nullopt;
    }
}

void COrvoFormView::Actualiza() {
    if (!m_pMainFrame)
        return;
    // "&Editar...\tF7" is checked while the form edits.
    if (CCommandRegistry* registry = m_pMainFrame->GetRegistry()) {
        // An action that is not checkable ignores being checked, so this comes first.
        registry->Action(ID_EDITAR)->setCheckable(true);
        registry->SetChecked(ID_EDITAR, !IsReadOnly());
    }
    m_pMainFrame->updateActions();
}

// Register the widget that receives the key press itself: the filter compares by identity, so a
// container around the list would not match.
void COrvoFormView::ApagaComDelete(QWidget* lista, std::function<void()> apaga) {
    m_ListasApagaveis.emplace_back(lista, std::move(apaga));
}

bool COrvoFormView::EnterMudaFoco(QWidget*) const {
    return true;
}

// Sees the key presses of the whole application, so it has to return false for whatever it does
// not handle; true stops the event there.
bool COrvoFormView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(event);
    // The keypad flag is tolerated but Shift, Ctrl and Alt are not: Shift+Delete goes through to
    // the control. A disabled list is skipped too, so nothing is removed in read mode.
    if (tecla->key() == Qt::Key_Delete && !(tecla->modifiers() & ~Qt::KeypadModifier))
        for (const auto& [lista, apaga] : m_ListasApagaveis)
            if (watched == lista && lista->isEnabled()) {
                apaga();
                return true;
            }
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    if (tecla->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Qt offers a key press that a widget ignores to its parents in turn, and the filter sees each
    // delivery. Only the one to the focus widget counts, otherwise one Enter could move the focus
    // twice.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w != QApplication::focusWidget() || !isAncestorOf(w) || !EnterMudaFoco(w))
        return false;
    MoveFocoSeguinte(w);
    return true;
}

void COrvoFormView::MoveFocoSeguinte(QWidget* from) {
    // The next control of the form in the focus chain, round to the first after the last.
    QWidget* w = from;
    // Coming back to the starting control ends the search with the focus unmoved. The step limit
    // stops the loop if the chain never returns there.
    for (int passos = 0; passos < 10000; ++passos) {
        w = w->nextInFocusChain();
        if (!w || w == from)
            return;
        // The same test as in FocaPrimeiroCampo, except that buttons are accepted, so Enter also
        // stops on check boxes and push buttons.
        if (isAncestorOf(w) && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() && !DentroDeCombo(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
