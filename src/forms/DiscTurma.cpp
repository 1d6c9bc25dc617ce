/*
 * Edits the subject assignments of one class, a record at a time, through a cursor bound to
 * m_pTurma. ShowFields copies the record into the controls, and InsertFields and UpdateFields read
 * them back as arguments for the cursor. Two things tie the methods together: m_bAlterado, raised
 * by the controls' signals and lowered once a record is shown, decides whether there is something
 * to write; and the chosen subject decides which lesson type buttons are enabled. The lists must
 * be filled before a record is shown, since values are selected by looking up their text.
 */
#include "forms/DiscTurma.h"

#include "assign/AtribDoc.h"
#include "controls/FMEdit.h"
#include "controls/SpinAnexo.h"
#include "forms/DialogosFormsAtrib.h"
#include "framework/FramePrincipal.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "reports/CDiscTurListView.h"
#include "store/OrvoCursorDiscTurma.h"
#include "store/TabHora.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Used by the students and lessons fields as it stands, and by the hours field with the decimal
// separator added.
const char* const kDigitosAlunos = "0123456789";

// The field is created without a parent. ComSpin gives one to the fields that get an up-down
// control; the others go to AdicionaLinha as they are.
FMEdit* Campo(const char* id, int maximo) {
    auto* campo = new FMEdit;
    campo->setObjectName(QLatin1String(id));
    campo->SetComprimento(maximo);
    campo->setMaximumWidth(70);
    return campo;
}

// A field with its up-down control, as one row of the grid.
QWidget* ComSpin(QWidget* parent, FMEdit* campo, CSpinAnexo*& spin, int minimo, int maximo, const char* id) {
    // The new row becomes parent of both the field and the up-down control, so Qt deletes them
    // with it. The control is handed back through the spin reference, which the form keeps to
    // enable and disable it.
    auto* linha = new QWidget(parent);
    auto* caixa = new QHBoxLayout(linha);
    caixa->setContentsMargins(0, 0, 0, 0);
    campo->setParent(linha);
    spin = new CSpinAnexo(campo, minimo, maximo, linha);
    spin->setObjectName(QLatin1String(id));
    caixa->addWidget(campo);
    caixa->addWidget(spin);
    caixa->addStretch(1);
    return linha;
}

} // namespace

// Builds the controls and connects them to m_bAlterado; the cursor and the list entries come
// later, in OnInitialUpdate.
CDiscTurma::CDiscTurma(CFramePrincipal* mainFrame, CAtribDoc* doc, TurmaHorario* turma, QWidget* parent)
    : COrvoAtribFormView(mainFrame, doc, parent), m_pTurma(turma) {
    SetFormatoContador(QStringLiteral("%d de %d [ Disciplina Atribuida ]"));
    SetFormTurma();
    m_pEpoca = AdicionaEstatico(QStringLiteral("Época:"));
    m_pEpoca->setObjectName(QStringLiteral("1012"));
    m_pTurmaSigla = AdicionaEstatico(QStringLiteral("Turma:"));
    m_pTurmaSigla->setObjectName(QStringLiteral("1013"));
    m_pDisciplina = new QComboBox(this);
    m_pDisciplina->setObjectName(QStringLiteral("1007"));
    AdicionaLinha(QStringLiteral("Disciplina:"), m_pDisciplina, true);
    // The length and the range agree: two characters for 1 to 99 here, three for 1 to 999 students
    // below.
    m_pTurno = Campo("1001", 2);
    AdicionaLinha(QStringLiteral("Turno:"), ComSpin(this, m_pTurno, m_pSpinTurno, 1, 99, "1047"), true);
    m_pAlunos = Campo("1002", 3);
    m_pAlunos->SetValidChars(QLatin1String(kDigitosAlunos));
    AdicionaLinha(QStringLiteral("Nº Alunos:"), ComSpin(this, m_pAlunos, m_pSpinAlunos, 1, 999, "1048"),
                  true);
    m_pHoras = Campo("1003", 4);
    m_pHoras->SetValidChars(QLatin1String(kDigitosAlunos) + GetDecimalSeparator());
    AdicionaLinha(QStringLiteral("Total Horas:"), m_pHoras, true);
    m_pAulas = Campo("1004", 3);
    m_pAulas->SetValidChars(QLatin1String(kDigitosAlunos));
    AdicionaLinha(QStringLiteral("Nº Aulas:"), m_pAulas, true);
    m_pOpcao = new QCheckBox(this);
    m_pOpcao->setObjectName(QStringLiteral("1072"));
    AdicionaLinha(QStringLiteral("Disciplina Opção:"), m_pOpcao);
    auto* grupoTipo = new QGroupBox(QStringLiteral("Tipo Aula"), this);
    auto* caixaTipo = new QHBoxLayout(grupoTipo);
    const char* tipos[4] = {"Teórica", "Prática", "Teo./Pra.", "Laboratório"};
    // Button i stands for lesson type i + 1, a shift that the other methods repeat. For i = 1 the
    // button is "Prática", its object name is "1018" and its type code is 2.
    for (int i = 0; i < 4; ++i) {
        m_pTipos[i] = new QRadioButton(QString::fromUtf8(tipos[i]), grupoTipo);
        m_pTipos[i]->setObjectName(QString::number(1017 + i));
        caixaTipo->addWidget(m_pTipos[i]);
        // A change of the lesson type alone is a change of the record.
        connect(m_pTipos[i], &QRadioButton::clicked, this, [this] { m_bAlterado = true; });
    }
    AdicionaLinha(QString(), grupoTipo);
    m_pSala = new QComboBox(this);
    m_pSala->setObjectName(QStringLiteral("1008"));
    m_pSala->setEditable(true);
    m_pSala->setInsertPolicy(QComboBox::NoInsert);
    AdicionaLinha(QStringLiteral("Sala Preferencial:"), m_pSala);

    // textChanged is raised by the program's own setting of a field as well as by typing.
    // ShowFields therefore lowers the flag after its last assignment, not before the first.
    for (FMEdit* campo : {m_pTurno, m_pAlunos, m_pHoras, m_pAulas})
        connect(campo, &QLineEdit::textChanged, this, [this] { m_bAlterado = true; });
    connect(m_pSala, &QComboBox::currentIndexChanged, this, [this] { m_bAlterado = true; });
    // The room box is editable, so both picking an entry and typing a name have to count as a
    // change.
    connect(m_pSala, &QComboBox::editTextChanged, this, [this] { m_bAlterado = true; });
    // clicked is not raised by setChecked, so showing a record's option leaves the flag alone.
    connect(m_pOpcao, &QCheckBox::clicked, this, [this] { m_bAlterado = true; });
    // activated comes from the user's choice and not from setCurrentIndex. With
    // currentIndexChanged instead, showing a record would run OnDisciplinaEscolhida and replace
    // its lesson type by the first admitted one.
    connect(m_pDisciplina, &QComboBox::activated, this, &CDiscTurma::OnDisciplinaEscolhida);
    resize(420, 400);
}

// Valid because OnInitialUpdate installs a cursor of this class; the cast itself checks nothing.
OrvoCursorDiscTurma* CDiscTurma::Cursor() const {
    return static_cast<OrvoCursorDiscTurma*>(GetCursor());
}

void CDiscTurma::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    TabHora* tab = GetTabHora();
    SetCursor(std::make_unique<OrvoCursorDiscTurma>(tab, m_pTurma));
    if (tab) {
        const TEpoca* epoca = tab->GetCurrentEpoca();
        // Subjects not active in the current term are left out of the list, so they cannot be
        // chosen for an assignment here.
        for (const auto& disciplina : tab->GetDisciplinas())
            if (disciplina && disciplina->IsActiveInEpoca(epoca))
                AdicionaOrdenado(m_pDisciplina, disciplina->GetSigla());
        // The rooms come from the timetable solution. Without one the list stays empty, and a room
        // name can still be typed.
        if (const CSolucaoHorario* solucao = tab->GetSolucao())
            for (const SalaHorario* sala : solucao->GetSalas())
                AdicionaOrdenado(m_pSala, sala->GetNome());
    }
    OnPrimeiro();
}

// Qt does not let the checked button of an auto-exclusive group be unchecked, so exclusivity is
// lifted from each button while it is cleared, then restored. The buttons are left disabled; the
// caller enables those the subject admits.
void CDiscTurma::DesmarcaTipos() {
    for (QRadioButton* tipo : m_pTipos) {
        tipo->setAutoExclusive(false);
        tipo->setChecked(false);
        tipo->setAutoExclusive(true);
        tipo->setEnabled(false);
    }
}

void CDiscTurma::ClearFields() {
    // The focus is taken off a lesson type button before DesmarcaTipos disables it; otherwise Qt
    // would pass the focus on to another widget of its own choosing.
    if (std::find(std::begin(m_pTipos), std::end(m_pTipos), QApplication::focusWidget()) !=
        std::end(m_pTipos))
        m_pDisciplina->setFocus(Qt::OtherFocusReason);
    m_pDisciplina->setCurrentIndex(-1);
    m_pSala->setCurrentIndex(-1);
    m_pSala->clearEditText();
    for (FMEdit* campo : {m_pTurno, m_pAlunos, m_pHoras, m_pAulas})
        campo->clear();
    DesmarcaTipos();
    m_pOpcao->setChecked(false);
}

// Expects the fields to have been cleared: a record without a preferred room, or with a lesson
// type outside 1 to 4, leaves those controls untouched.
bool CDiscTurma::ShowFields() {
    m_pEpoca->setText(SiglaEpoca());
    m_pTurmaSigla->setText(m_pTurma ? m_pTurma->GetNome() : QString());
    const DiscAtrib* disc = Cursor() ? Cursor()->GetActual() : nullptr;
    if (!disc) {
        m_bAlterado = false;
        return false;
    }
    // MatchFixedString compares without regard to case. A subject missing from the list gives -1,
    // which leaves the box with no choice.
    m_pDisciplina->setCurrentIndex(m_pDisciplina->findText(disc->GetSiglaDisciplina(), Qt::MatchFixedString));
    // In edit mode the types the subject admits are enabled again, after DesmarcaTipos disabled
    // them; in read mode they stay disabled.
    if (!IsReadOnly())
        OnFocoDisciplina();
    if (const SalaHorario* sala = disc->GetSalaPreferencial())
        m_pSala->setCurrentIndex(m_pSala->findText(sala->GetNome(), Qt::MatchFixedString));
    m_pTurno->MostraValor(disc->GetNumDivisao());
    m_pAlunos->MostraValor(disc->GetAlunos());
    m_pAulas->MostraValor(disc->GetNumAulas());
    m_pHoras->MostraDecimal(disc->GetHorasMax(), 2);
    m_pOpcao->setChecked(disc->IsOpcao());
    const int tipo = disc->GetTipoAula().GetCode();
    // Code 3 checks m_pTipos[2], "Teo./Pra."; the range test keeps other codes from indexing
    // outside the four buttons.
    if (tipo >= 1 && tipo <= 4)
        m_pTipos[tipo - 1]->setChecked(true);
    // What the fields got from the record is no change.
    m_bAlterado = false;
    return true;
}

// Qt raises activated even when the same subject is picked again, so that too resets the lesson
// type to the first admitted one.
void CDiscTurma::OnDisciplinaEscolhida() {
    DesmarcaTipos();
    // A change of the subject alone is a change of the record.
    m_bAlterado = true;
    const Disciplina* disciplina = DisciplinaEscolhida();
    if (!disciplina)
        return;
    // The first admitted type in the order Teo, Pra, TP, Lab is checked.
    bool marcado = false;
    // For a subject that admits types 2 and 4, buttons 1 and 3 are enabled and button 1 is
    // checked; marcado keeps type 4 from taking the check over.
    for (int codigo = 1; codigo <= 4; ++codigo) {
        if (!disciplina->TemTipoAula(codigo))
            continue;
        m_pTipos[codigo - 1]->setEnabled(true);
        if (!marcado) {
            m_pTipos[codigo - 1]->setChecked(true);
            marcado = true;
        }
    }
}

// A query with a side effect: a subject found has its full name written to the first status bar
// pane. In read mode the result is null, which makes the callers return without touching the
// buttons.
const Disciplina* CDiscTurma::DisciplinaEscolhida() const {
    const TabHora* tab = GetTabHora();
    const Disciplina* disciplina =
        tab && !IsReadOnly() ? tab->GetDisciplina(m_pDisciplina->currentText()) : nullptr;
    if (disciplina && GetMainFrame())
        GetMainFrame()->SetPaneText(0, disciplina->GetNome());
    return disciplina;
}

// Changes which types can be clicked, not which one is checked, so the record's own type survives
// the focus arriving at the subject box.
void CDiscTurma::OnFocoDisciplina() {
    const Disciplina* disciplina = DisciplinaEscolhida();
    if (!disciplina)
        return;
    for (int codigo = 1; codigo <= 4; ++codigo)
        m_pTipos[codigo - 1]->setEnabled(disciplina->TemTipoAula(codigo));
}

// The focus event is still passed to the base class, so the box behaves as usual besides
// refreshing the types.
bool CDiscTurma::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pDisciplina && event->type() == QEvent::FocusIn)
        OnFocoDisciplina();
    return COrvoAtribFormView::eventFilter(watched, event);
}

// With no button checked the result is a default LessonType, and it is left to the cursor to
// accept or refuse it.
LessonType CDiscTurma::TipoEscolhido() const {
    for (int codigo = 1; codigo <= 4; ++codigo)
        if (m_pTipos[codigo - 1]->isChecked())
            return LessonType(codigo);
    return LessonType();
}

// The cursor's answer is the result; with no cursor there is nothing to insert and it counts as
// done. Hours that cannot be read as a number, an empty field included, reach the cursor as 0.
bool CDiscTurma::InsertFields() {
    return !Cursor() || Cursor()->ValidaInsere(
                            m_pDisciplina->currentText(), FMEdit::ToInt(m_pTurno->text()), TipoEscolhido(),
                            FMEdit::ToInt(m_pAulas->text()), QLocale().toDouble(m_pHoras->text()),
                            FMEdit::ToInt(m_pAlunos->text()), m_pSala->currentText(), m_pOpcao->isChecked());
}

// Passes the same eight values in the same order as InsertFields; a field added to one belongs in
// the other.
bool CDiscTurma::UpdateFields() {
    return !Cursor() ||
           Cursor()->Altera(m_pDisciplina->currentText(), FMEdit::ToInt(m_pTurno->text()), TipoEscolhido(),
                            FMEdit::ToInt(m_pAulas->text()), QLocale().toDouble(m_pHoras->text()),
                            FMEdit::ToInt(m_pAlunos->text()), m_pSala->currentText(), m_pOpcao->isChecked());
}

void CDiscTurma::SetReadOnly(bool readOnly) {
    m_pDisciplina->setEnabled(!readOnly);
    m_pSala->setEnabled(!readOnly);
    for (FMEdit* campo : {m_pTurno, m_pAlunos, m_pHoras, m_pAulas})
        campo->setReadOnly(readOnly);
    m_pSpinTurno->setEnabled(!readOnly);
    m_pSpinAlunos->setEnabled(!readOnly);
    m_pOpcao->setEnabled(!readOnly);
    if (readOnly) {
        for (QRadioButton* tipo : m_pTipos)
            tipo->setEnabled(false);
    } else {
        m_pDisciplina->setFocus(Qt::OtherFocusReason);
        // Called directly because setFocus raises no focus event when the box already has the
        // focus. It has effect only if IsReadOnly() is already false by now, since
        // DisciplinaEscolhida returns null in read mode.
        OnFocoDisciplina();
    }
}

void CDiscTurma::OnTurma() {
    // A record that stays (refused, or its question cancelled) stays typed, in edit mode: the
    // class does not change under it.
    if (!SaiDaEdicao())
        return;
    // The chooser gets no document here, so a class can be picked before the document has a
    // timetable for it; TurmaDoDocumento below deals with that case.
    const auto sigla = CDialogosFormsAtrib::Get().EscolheTurma(GetTabHora(), nullptr, 0, this);
    if (!sigla || !Cursor())
        return;
    Cursor()->Reset();
    // The document's timetable of the class, or a new one that it takes: never a second
    // timetable beside the document's.
    TurmaHorario* turma = TurmaDoDocumento(GetAtribDoc(), *sigla);
    if (!turma)
        return;
    // The class pointer and the cursor's class are switched together, since headings and list
    // titles use one and the records the other.
    m_pTurma = turma;
    Cursor()->Liga(turma);
    GetController().SetEstado(RecordFormController::Vazio);
    // The former class's values are removed first: when the new class has no assignment,
    // ShowFields sets the headings and leaves the other controls as they are.
    ClearFields();
    OnPrimeiro();
}

void CDiscTurma::OnListar() {
    // Built without the document, as the form's list is: no hours per calendar week, which
    // the assignment window's list shows.
    if (m_pTurma)
        AbreListaAtrib(QStringLiteral("Lista - Disciplinas Atribuidas à Turma - %1").arg(m_pTurma->GetNome()),
                       CDiscTurListView::Constroi(GetTabHora(), m_pTurma, nullptr));
}
