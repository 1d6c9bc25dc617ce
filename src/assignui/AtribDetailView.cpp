/*
 * Shows the record selected in the assignment document and writes the user's edits back to the
 * document's buffer. OnActualiza blanks the pane and picks one of four displays: an editable form
 * for an assignment, a summary table for a class or a shared subject, or a tree for a teacher.
 * Edits reach the buffer as they are typed, and hours and lesson counts are checked when their
 * field is left. m_Mostrados keeps the values as shown, m_Aceites and m_DuracoesAceites the last
 * accepted ones, and m_bCarregado holds back the edit handlers while the fields are being filled.
 */
#include "assignui/AtribDetailView.h"

#include "assign/AtribDoc.h"
#include "assignui/AtribDocumento.h"
#include "assignui/AtribViewEx.h"
#include "controls/BotoesDialogo.h"
#include "controls/ComboListCtrl.h"
#include "controls/EdicaoCelula.h"
#include "controls/FMEdit.h"
#include "framework/FramePrincipal.h"
#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace {

// Two decimals in the user's locale: 1.5 reads "1,50" where the decimal sign is a comma.
QString Horas(double h) {
    return QLocale().toString(h, 'f', 2);
}

QString Data(const CDateTime& data) {
    return data.IsNull() ? QString() : data.Format(QStringLiteral("%d / %m / %Y"));
}

// A number typed by the user in his locale; 0 when it is none.
double Decimal(const QString& texto) {
    bool ok = false;
    const double v = QLocale().toDouble(texto.trimmed(), &ok);
    return ok ? v : 0.0;
}

} // namespace

// doc must not be null: its assignment document is read here and kept in m_pAtrib for the life of
// the pane.
CAtribDetailView::CAtribDetailView(CFramePrincipal* mainFrame, CAtribDocumento* doc, QWidget* parent)
    : COrvoView(parent), m_pMainFrame(mainFrame), m_pDocumento(doc), m_pAtrib(doc->GetAtrib()) {
    setObjectName(QStringLiteral("AtribDetailView"));
    SetDocument(doc);

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    m_pLegenda = ComId(new QLabel(QStringLiteral("Turma:"), this), 1064);
    m_pObjecto = ComId(new QLineEdit(this), 1122);
    m_pObjecto->setReadOnly(true);
    topo->addWidget(m_pLegenda);
    topo->addWidget(m_pObjecto, 1);
    layout->addLayout(topo);

    m_pForm = new QWidget(this);
    auto* grelha = new QGridLayout(m_pForm);
    grelha->setContentsMargins(0, 0, 0, 0);
    // The same locale's sign that Decimal expects when it reads the hours back; the field's valid
    // characters are built from it.
    const QString separador = QLocale().decimalPoint();
    m_pDisciplina = ComId(new QLineEdit(m_pForm), 1006);
    m_pDisciplina->setReadOnly(true);
    m_pTipoAula = ComId(new QLineEdit(m_pForm), 1005);
    m_pTipoAula->setReadOnly(true);
    m_pTurno = ComId(new FMEdit(m_pForm), 1001);
    m_pTurno->setReadOnly(true);
    m_pTurno->SetComprimento(2);
    m_pTurno->SetValidChars(QStringLiteral("0123456789qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM"));
    m_pHoras = ComId(new FMEdit(m_pForm), 1003);
    m_pHoras->SetComprimento(4);
    if (separador.isEmpty())
        ShowErrorBox(QStringLiteral("Não existe caracter definido como separador da parte decimal."));
    m_pHoras->SetValidChars(QStringLiteral("0123456789") + separador);
    m_pAulas = ComId(new FMEdit(m_pForm), 1004);
    m_pAulas->SetComprimento(3);
    m_pAulas->SetValidChars(QStringLiteral("0123456789"));
    m_pOpcao = ComId(new QCheckBox(QStringLiteral("Disciplina Opção:"), m_pForm), 1072);
    m_pOpcao->setLayoutDirection(Qt::RightToLeft);
    m_pAlunos = ComId(new FMEdit(m_pForm), 1002);
    m_pAlunos->SetComprimento(3);
    m_pAlunos->SetValidChars(QStringLiteral("0123456789"));
    m_pSala = ComId(new QComboBox(m_pForm), 1008);
    int linha = 0;
    // Puts the label in the given column and the widget in the next one. linha is captured by
    // reference, so each ++linha below moves the following pairs down a row.
    auto par = [&](const QString& rotulo, QWidget* w, int coluna) {
        grelha->addWidget(new QLabel(rotulo, m_pForm), linha, coluna);
        grelha->addWidget(w, linha, coluna + 1);
    };
    par(QStringLiteral("Disciplina:"), m_pDisciplina, 0);
    par(QStringLiteral("Tipo de Aula:"), m_pTipoAula, 2);
    ++linha;
    par(QStringLiteral("Turno:"), m_pTurno, 0);
    par(QStringLiteral("Horas na Época:"), m_pHoras, 2);
    ++linha;
    par(QStringLiteral("Nº Aulas:"), m_pAulas, 0);
    // The box carries its own label, so it takes both columns of the pair.
    grelha->addWidget(m_pOpcao, linha, 2, 1, 2);
    ++linha;
    par(QStringLiteral("Nº Alunos:"), m_pAlunos, 0);
    par(QStringLiteral("Sala Preferencial:"), m_pSala, 2);
    ++linha;
    m_pDuracoes = ComId(new CComboListCtrl(m_pForm), 1043);
    m_pDuracoes->AddColumn(QStringLiteral("Aula #"));
    m_pDuracoes->AddColumn(QStringLiteral("Nº Tempos Letivos"));
    m_pDuracoes->SetReadOnlyColumn(0, true);
    m_pDuracoes->horizontalHeader()->setStretchLastSection(true);
    m_pSemanas = ComId(new CComboListCtrl(m_pForm), 1045);
    m_pSemanas->AddColumn(QStringLiteral("Semanas"));
    m_pSemanas->AddColumn(QStringLiteral("Horas Atribuidas"));
    m_pSemanas->SetEditLabels(false);
    m_pSemanas->horizontalHeader()->setStretchLastSection(true);
    grelha->addWidget(m_pDuracoes, linha, 0, 1, 2);
    grelha->addWidget(m_pSemanas, linha, 2, 1, 2);
    layout->addWidget(m_pForm, 1);

    m_pResumo = ComId(new CComboListCtrl(this), 1044);
    m_pResumo->SetOrdenada(true);
    m_pResumo->SetEditLabels(false);
    m_pResumo->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_pResumo, 1);
    m_pDocente = ComId(new QTreeWidget(this), 1120);
    m_pDocente->setColumnCount(2);
    m_pDocente->setHeaderLabels({QStringLiteral("Aulas"), QStringLiteral("Horas Totais Atribuidas")});
    m_pDocente->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pDocente->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(m_pDocente, 1);

    // The room list: a blank entry first, then the rooms of the solution, sorted.
    QStringList salas;
    if (const CSolucaoHorario* solucao =
            m_pAtrib->GetTabHora() ? m_pAtrib->GetTabHora()->GetSolucao() : nullptr)
        for (const SalaHorario* sala : solucao->GetSalas())
            salas << sala->GetNome();
    salas.sort(Qt::CaseInsensitive);
    m_pSala->addItem(QStringLiteral(" "));
    m_pSala->addItems(salas);

    // textChanged also fires when the program sets a text, which is why GuardaValores tests
    // m_bCarregado. The check box uses clicked, which setChecked does not emit.
    for (QLineEdit* e : {static_cast<QLineEdit*>(m_pTurno), static_cast<QLineEdit*>(m_pAlunos),
                         static_cast<QLineEdit*>(m_pHoras), static_cast<QLineEdit*>(m_pAulas)})
        connect(e, &QLineEdit::textChanged, this, &CAtribDetailView::GuardaValores);
    connect(m_pOpcao, &QCheckBox::clicked, this, &CAtribDetailView::GuardaValores);
    // Slots run in the order they were connected: the check comes first and may put the old values
    // back, then the list of durations is drawn from the result.
    for (FMEdit* e : {m_pHoras, m_pAulas}) {
        connect(e, &QLineEdit::editingFinished, this, [this, e] { VerificaValores(e); });
        connect(e, &QLineEdit::editingFinished, this, &CAtribDetailView::MostraDuracoes);
    }
    // activated comes from the user's choice and not from setCurrentIndex, so showing a record
    // does not write its room back.
    connect(m_pSala, &QComboBox::activated, this, &CAtribDetailView::OnSalaPreferencial);
    connect(m_pDuracoes, &CComboListCtrl::CelulaEditada, this, &CAtribDetailView::OnDuracaoAlterada);

    // The filter reaches the children that exist now, so this has to come after all the fields and
    // lists have been made.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Once registered, the pane sets its own mode and content, because a record may already be
    // selected before the first notice arrives.
    m_pAtrib->AddObserver(this);
    OnModoAlterado(m_pAtrib->IsLeitura());
    OnActualiza(nullptr);
}

CAtribDetailView::~CAtribDetailView() {
    // m_pAtrib was obtained from the document, so it is touched only while m_pDocumento is still
    // set.
    if (m_pDocumento)
        m_pAtrib->RemoveObserver(this);
}

QWidget* CAtribDetailView::PrimeiroCampo() const {
    return m_pForm->isVisible() ? static_cast<QWidget*>(m_pDisciplina) : static_cast<QWidget*>(m_pObjecto);
}

bool CAtribDetailView::TemSemanas() const {
    const TabHora* tab = m_pAtrib->GetTabHora();
    const TEpoca* epoca = tab ? tab->GetEpoca() : nullptr;
    // True for a term that is not itself a week and has weeks under it. Code that reads
    // epoca->GetSemanas() relies on this test having passed, as it also proves that the timetable
    // and the term exist.
    return epoca && !epoca->IsSemana() && !epoca->GetSemanas().empty();
}

bool CAtribDetailView::eventFilter(QObject* watched, QEvent* event) {
    // Delete is the window's command, which clears only the selected text: a field that took the
    // key itself would remove the character after the caret as well.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched)) {
        // Returning true without accepting the event keeps it from the field, and Qt then tries
        // the key as a shortcut. The keypad flag is masked out so that the keypad's Delete counts
        // too, while Shift or Ctrl with Delete is left to the field.
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Delete && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return true;
    }
    if (event->type() != QEvent::KeyPress)
        return COrvoView::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    // Ctrl combinations of Enter and Tab are left to the normal handling.
    const bool ctrl = tecla->modifiers() & Qt::ControlModifier;
    // Enter moves on as Tab does.
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && !ctrl &&
        !qobject_cast<QAbstractItemView*>(watched) && !qobject_cast<QComboBox*>(watched)) {
        // Lists and combo boxes were excluded above, so they keep Enter for their own use.
        focusNextChild();
        return true;
    }
    // Tab out of a list goes back to the trees.
    if (tecla->key() == Qt::Key_Tab && !ctrl &&
        (watched == m_pDuracoes || watched == m_pResumo || watched == m_pDocente)) {
        // The focus returns to the first field before the signal goes out, so a receiver that
        // moves the focus has the last word.
        PrimeiroCampo()->setFocus();
        emit SaiPainel();
        return true;
    }
    return COrvoView::eventFilter(watched, event);
}

// Showing ---------------------------------------------------------------------------------------

void CAtribDetailView::Limpa() {
    // Everything is hidden here and each display shows again just what it uses. m_pDuracoes needs
    // no call of its own because it sits inside m_pForm; m_pSemanas has one because it stays
    // hidden in a form without weeks.
    m_pLegenda->hide();
    m_pObjecto->hide();
    m_pForm->hide();
    m_pResumo->hide();
    m_pDocente->hide();
    m_pSemanas->hide();
    // Clearing emits textChanged. OnActualiza has already set m_bCarregado to false, otherwise the
    // emptied fields would be written into the buffer.
    for (QLineEdit* e : {m_pObjecto, m_pDisciplina, m_pTipoAula, static_cast<QLineEdit*>(m_pTurno),
                         static_cast<QLineEdit*>(m_pHoras), static_cast<QLineEdit*>(m_pAulas),
                         static_cast<QLineEdit*>(m_pAlunos)})
        e->clear();
    m_pOpcao->setChecked(false);
    m_pSala->setCurrentIndex(-1);
    m_pDuracoes->DeleteAllItems();
    m_pSemanas->DeleteAllItems();
    m_pResumo->DeleteAllItems();
    m_pDocente->clear();
}

void CAtribDetailView::OnActualiza(CAtribObserver*) {
    // Stays false until the fields are filled, so that the changes made by the program are not
    // taken for the user's edits.
    m_bCarregado = false;
    Limpa();
    // The branches are tried in order and the first with a current record wins. With type 2 on tab
    // 1, a shared subject is shown if there is one, else the current assignment; on tab 0 the
    // shared subject is not considered. When no branch fits, the pane stays blank.
    const int tipo = m_pAtrib->GetTipoSeleccionado();
    const int tab = m_pAtrib->GetSeparador();
    if (tipo == 2 && tab != 0 && m_pAtrib->GetDiscTurmasActual())
        MostraDiscTurmas();
    else if (tipo == 2 && m_pAtrib->GetDiscAtribActual())
        MostraDisciplina();
    else if (tipo == 0 && tab == 1 && m_pAtrib->GetDiscAtribActual())
        MostraDisciplina();
    else if (tipo == 0 && tab != 1 && m_pAtrib->GetTurmaActual())
        MostraTurma();
    else if (tipo == 3 && m_pAtrib->GetProfessorActual())
        MostraDocente();
    m_bCarregado = true;
}

void CAtribDetailView::PreparaResumo(const QString& primeira, int largura) {
    m_pResumo->DeleteAllItems();
    // The columns are rebuilt each time, because the first title depends on the record and the
    // last column on the term having weeks.
    m_pResumo->setColumnCount(0);
    m_pResumo->AddColumn(primeira);
    // Widths are given for 96 dots per inch and scaled: 120 becomes 180 on a screen of 144.
    m_pResumo->setColumnWidth(0, largura * logicalDpiX() / 96);
    for (const char* c : {"Horas", "Aulas", "Alunos", "Opção", "Sala"})
        m_pResumo->AddColumn(QString::fromUtf8(c));
    // This is column 6, which LinhaResumo fills when its semanas argument is true; callers pass
    // TemSemanas() so that the two agree.
    if (TemSemanas())
        m_pResumo->AddColumn(QStringLiteral("Horas Totais"));
    m_pLegenda->show();
    m_pObjecto->show();
    m_pResumo->show();
}

namespace {
void LinhaResumo(CComboListCtrl* lista, const CAtribDoc* doc, const QString& primeira, const DiscAtrib* disc,
                 bool semanas, bool soPositivo) {
    // The first cell is written past the last row, but the list is kept sorted and may move the
    // new row at once. It is therefore looked up again by its text before the other cells are
    // filled.
    const int antes = lista->GetItemCount();
    lista->SetCellText(antes, 0, primeira);
    int row = 0;
    for (int r = 0; r < lista->GetItemCount(); ++r)
        if (lista->GetCellText(r, 0) == primeira)
            row = r;
    // A class without a matching assignment keeps a row with its name alone.
    if (!disc)
        return;
    lista->SetCellText(row, 1, Horas(disc->GetHorasMax()));
    lista->SetCellText(row, 2, QString::number(disc->GetNumAulas()));
    lista->SetCellText(row, 3, QString::number(disc->GetAlunos()));
    lista->SetCellText(row, 4, disc->IsOpcao() ? QStringLiteral("Sim") : QStringLiteral("Não"));
    lista->SetCellText(row, 5,
                       disc->GetSalaPreferencial() ? disc->GetSalaPreferencial()->GetNome() : QString());
    if (semanas) {
        // The total over the weeks. With soPositivo a total of 0 leaves the cell blank, as in the
        // shared subject's table; a class's table shows it as a number.
        const double total = doc->GetHorasMaxTotal(disc);
        if (!soPositivo || total > 0)
            lista->SetCellText(row, 6, Horas(total));
    }
}
} // namespace

void CAtribDetailView::MostraTurma() {
    // Not null here: OnActualiza tests for a current class before it calls. The other displays
    // depend on the same kind of test.
    const TurmaHorario* turma = m_pAtrib->GetTurmaActual();
    m_pLegenda->setText(QStringLiteral("Turma:"));
    m_pObjecto->setText(turma->GetNome());
    PreparaResumo(QStringLiteral("Disciplina"), 120);
    for (const DiscAtrib* disc : turma->GetDiscAtribs())
        LinhaResumo(m_pResumo, m_pAtrib, disc->GetDescricao(), disc, TemSemanas(), false);
}

void CAtribDetailView::MostraDiscTurmas() {
    const DiscTurmas* dt = m_pAtrib->GetDiscTurmasActual();
    m_pLegenda->setText(QStringLiteral("Disciplina:"));
    m_pObjecto->setText(dt->GetNome());
    PreparaResumo(QStringLiteral("Turma"), 100);
    // One row per class, with the figures of that class's own assignment of the subject, type and
    // division, which may differ from class to class.
    for (const TurmaHorario* turma : dt->GetTurmas())
        LinhaResumo(m_pResumo, m_pAtrib, turma->GetNome(),
                    turma->FindDiscNum(dt->GetSiglaDisciplina(), dt->GetTipoAula(), dt->GetNumDivisao()),
                    TemSemanas(), true);
}

void CAtribDetailView::MostraDocente() {
    ProfessorHorario* prof = m_pAtrib->GetProfessorActual();
    m_pLegenda->setText(QStringLiteral("Docente:"));
    m_pObjecto->setText(prof->GetNome());
    m_pLegenda->show();
    m_pObjecto->show();
    TabHora* tab = m_pAtrib->GetTabHora();
    const TEpoca* epoca = tab ? tab->GetEpoca() : nullptr;
    const bool semanas = TemSemanas();
    // One group per subject, lesson type and division; a row per class in it.
    std::vector<std::pair<QString, std::vector<DiscAtrib*>>> grupos;
    // A linear search keeps the groups in the order in which their first assignment appears. Each
    // group is created with one assignment in it, so front() has an element to compare with.
    for (DiscAtrib* disc : prof->GetDiscAtribs()) {
        auto it = std::find_if(grupos.begin(), grupos.end(), [disc](const auto& g) {
            const DiscAtrib* d = g.second.front();
            return d->GetSiglaDisciplina() == disc->GetSiglaDisciplina() &&
                   d->GetTipoAula() == disc->GetTipoAula() && d->GetNomeTurno() == disc->GetNomeTurno();
        });
        if (it == grupos.end())
            grupos.push_back({disc->GetDescricao(), {disc}});
        else
            it->second.push_back(disc);
    }
    for (const auto& [rotulo, discs] : grupos) {
        auto* grupo = new QTreeWidgetItem(m_pDocente, {rotulo});
        for (DiscAtrib* disc : discs) {
            // An assignment without a class gives no row, though its group's heading is still
            // there.
            const TurmaHorario* turma = disc->GetTurma();
            if (!turma)
                continue;
            auto* linha = new QTreeWidgetItem(grupo, {turma->GetNome()});
            double total = 0.0;
            // With weeks, the row's total is the sum of the teacher's hours in each one: 2, 0 and
            // 3 give 5, and the week of 0 shows a blank. Without weeks it is the assignment's own
            // hours.
            if (semanas) {
                auto* itSemanas = new QTreeWidgetItem(linha, {QStringLiteral("Semanas")});
                for (const TEpoca* semana : epoca->GetSemanas()) {
                    const double h = tab->ObtemHorasMaxDocente(prof, disc, semana->GetNumEpoca());
                    total += h;
                    new QTreeWidgetItem(itSemanas,
                                        {Data(semana->GetData_Inicio()), h > 0 ? Horas(h) : QString()});
                }
            } else {
                total = disc->GetHorasMax();
            }
            linha->setText(1, Horas(total));
        }
    }
    m_pDocente->show();
}

void CAtribDetailView::MostraDisciplina() {
    // The subject, lesson type, division and room come from the assignment, while the editable
    // figures come from the document's buffer.
    const DiscAtrib* disc = m_pAtrib->GetDiscAtribActual();
    const CAtribDoc::SValores& v = m_pAtrib->GetBuffer();
    // Shown before anything is filled, because MostraDuracoes leaves its list empty while the form
    // is hidden.
    m_pForm->show();
    m_pDisciplina->setText(disc->GetSiglaDisciplina());
    m_pTurno->MostraValor(disc->GetNomeTurno());
    m_pTipoAula->setText(disc->GetTipoAula().GetSufixoCurto());
    m_pAulas->MostraValor(v.numAulas);
    m_pHoras->MostraDecimal(v.horas, 2);
    m_pAlunos->MostraValor(v.alunos);
    m_pOpcao->setChecked(v.opcao);
    const SalaHorario* sala = disc->GetSalaPreferencial();
    // No preferred room, or one whose name is not in the list, leaves the box without a selection.
    m_pSala->setCurrentIndex(sala ? m_pSala->findText(sala->GetNome(), Qt::MatchExactly) : -1);
    // Kept as the reference for GuardaValores: a field the user has not altered gives back this
    // value and not its rounded text.
    m_Mostrados = v;
    GuardaAceites();
    MostraDuracoes();
    MostraSemanas();
}

void CAtribDetailView::GuardaAceites() {
    // Records the buffer and the lesson lengths together as the state VerificaValores goes back
    // to. Call it only when the buffer holds values that have been shown or accepted.
    m_Aceites = m_pAtrib->GetBuffer();
    m_DuracoesAceites.clear();
    for (int i = 0; i < m_pAtrib->GetNumDuracoes(); ++i)
        m_DuracoesAceites.push_back(m_pAtrib->GetDuracao(i));
}

void CAtribDetailView::MostraDuracoes() {
    // The visibility test below asks isVisibleTo, which is true for a form that would appear with
    // the pane. The constructor fills the pane before it is on screen, when isVisible would still
    // be false.
    m_pDuracoes->DeleteAllItems();
    // The document may have gone with the window (a refusal answered after its close).
    if (!m_pDocumento || !m_pAtrib->GetDiscAtribActual() || !m_pForm->isVisibleTo(this))
        return;
    for (int i = 0; i < m_pAtrib->GetNumDuracoes(); ++i) {
        // Lessons are numbered from 1 on screen, but the row itself is the index the document
        // uses, as OnDuracaoAlterada relies on.
        m_pDuracoes->SetCellText(i, 0, QString::number(i + 1));
        m_pDuracoes->SetCellText(i, 1, QString::number(m_pAtrib->GetDuracao(i)));
    }
}

void CAtribDetailView::MostraSemanas() {
    // Emptied before the test, so a term without weeks does not keep the rows of the previous
    // record.
    m_pSemanas->DeleteAllItems();
    const DiscAtrib* disc = m_pAtrib->GetDiscAtribActual();
    if (!TemSemanas() || !disc)
        return;
    const CAtribDoc* doc = m_pAtrib;
    double total = 0.0;
    int row = 0;
    for (const TEpoca* semana : m_pAtrib->GetTabHora()->GetEpoca()->GetSemanas()) {
        const double h = doc->GetHorasMax(disc, semana->GetNumEpoca());
        total += h;
        m_pSemanas->SetCellText(row, 0, Data(semana->GetData_Inicio()));
        // row advances with the second cell, so both cells land on the same row. After the loop it
        // points at the free row that takes the total.
        m_pSemanas->SetCellText(row++, 1, h > 0 ? Horas(h) : QString());
    }
    m_pSemanas->SetCellText(row, 0, QStringLiteral("Horas Totais"));
    m_pSemanas->SetCellText(row, 1, Horas(total));
    m_pSemanas->show();
}

// Editing ---------------------------------------------------------------------------------------

void CAtribDetailView::GuardaValores() {
    if (!m_pDocumento || !m_bCarregado || !m_pAtrib->GetDiscAtribActual())
        return;
    // A box the user left alone, or gave back its text, gives the value it showed as the document
    // held it. One holding a character no number has (a pasted text) gives nothing: the buffer
    // keeps its value until the box holds a number again, and the way out of the record refuses
    // the text there (CAtribViewEx::DeixaRegisto).
    const CAtribDoc::SValores& v = m_Mostrados;
    // A copy of the buffer before this edit, from which a field with an invalid text keeps its
    // value.
    const CAtribDoc::SValores antes = m_pAtrib->GetBuffer();
    const int alunos = m_pAlunos->IsValid() ? m_pAlunos->ValorInt(v.alunos) : antes.alunos;
    // Three cases: an invalid text keeps the buffer's hours, an altered one is parsed, and an
    // untouched one gives the value shown. Hours held as 1.3333 and displayed as "1,33" therefore
    // stay 1.3333 when only the number of students is edited.
    const double horas = !m_pHoras->IsValid()     ? antes.horas
                         : m_pHoras->IsAlterado() ? Decimal(m_pHoras->text())
                                                  : v.horas;
    const int aulas = m_pAulas->IsValid() ? m_pAulas->ValorInt(v.numAulas) : antes.numAulas;
    // All the values go in together, whichever field changed, so each call has to supply the
    // current state of every one.
    m_pAtrib->SetValores(alunos, horas, aulas, m_pOpcao->isChecked(),
                         m_pTurno->IsAlterado() ? m_pTurno->text() : v.nomeTurno);
    m_pAtrib->MarcaAlteracao();
}

void CAtribDetailView::VerificaValores(FMEdit* campo) {
    if (!m_pDocumento || !m_bCarregado || !m_pAtrib->GetDiscAtribActual() || m_pAtrib->IsLeitura())
        return;
    // The buffer already holds the typed text, since textChanged has run before editingFinished;
    // the document judges the buffer and not the field.
    const CRegrasCarga::ECampo recusado = m_pAtrib->CampoRecusado();
    if (recusado == CRegrasCarga::ECampo::Nenhum) {
        // Values that pass become the state the next refusal returns to.
        GuardaAceites();
        return;
    }
    // A lesson too long for a day is the fault of the field just typed.
    const bool horas = recusado == CRegrasCarga::ECampo::Horas ||
                       (recusado == CRegrasCarga::ECampo::Duracao && campo == m_pHoras);
    // A refused duration after typing the hours names the hours; after typing the number of
    // lessons it names the lessons. The name is captured by value in the timer's function, which
    // uses no member and so does not depend on the pane still being there.
    const QString nome = horas ? QStringLiteral("<Horas-Total>") : QStringLiteral("<Nº Aulas>");
    // Both fields and the durations as the pane last took them; the fields' texts reach the buffer.
    const CAtribDoc::SValores aceites = m_Aceites;
    // Local copies, because a refresh set off by the writes below would run GuardaAceites and
    // replace the members halfway through.
    const std::vector<int> duracoes = m_DuracoesAceites;
    // Setting the two texts runs GuardaValores, which may recompute the lesson lengths. The
    // lengths are therefore put back after them: with 3 accepted lessons of 2, 1 and 1, the count
    // returns to 3 first and then each length is written over the computed one.
    m_pHoras->setText(FMEdit::TextoDecimal(aceites.horas, 2));
    m_pAulas->setText(QString::number(aceites.numAulas));
    // Lengths are restored only when their number matches the buffer's, since they are written by
    // index.
    if (static_cast<int>(duracoes.size()) == m_pAtrib->GetNumDuracoes())
        for (int i = 0; i < static_cast<int>(duracoes.size()); ++i)
            m_pAtrib->SetDuracao(i, duracoes[static_cast<size_t>(i)]);
    m_pAtrib->MarcaAlteracao();
    MostraDuracoes();
    // Said once the focus has gone where the user took it.
    QTimer::singleShot(0, [nome] { ShowErrorBox(QStringLiteral("Valor impossivel. "), nome, QString()); });
}

void CAtribDetailView::OnSalaPreferencial() {
    // The blank first entry is trimmed to nothing and returns below without touching the buffer.
    const QString sigla = m_pSala->currentText().trimmed();
    if (sigla.isEmpty() || !m_pAtrib->GetDiscAtribActual())
        return;
    TabHora* tab = m_pAtrib->GetTabHora();
    SalaHorario* sala = tab ? tab->GetSalaHorario(sigla) : nullptr;
    // A name the timetable cannot find clears the selection and leaves the buffer's room as it
    // was.
    if (!sala) {
        m_pSala->setCurrentIndex(-1);
        return;
    }
    m_pAtrib->SetBufferSala(sala);
    m_pAtrib->MarcaAlteracao();
}

void CAtribDetailView::OnDuracaoAlterada(int row, int coluna, const QString& texto) {
    // Column 0 holds just the lesson's number; the lengths are in column 1.
    if (coluna != 1 || !m_pDocumento)
        return;
    // ToInt gives a number past any int's range as INT_MAX, which no lesson is.
    const QString erro = m_pAtrib->AlteraDuracao(row, FMEdit::ToInt(texto));
    if (erro.isEmpty()) {
        // An accepted length joins the saved state, so a later refusal of hours or lessons does
        // not bring back an older one.
        GuardaAceites();
        // The cell shows the number the buffer took ("02" as "2").
        if (QTableWidgetItem* celula = m_pDuracoes->item(row, coluna))
            celula->setText(QString::number(m_pAtrib->GetDuracao(row)));
        return;
    }
    // A refused duration changes nothing: the cell shows again what the buffer holds (the lengths
    // the user typed before stay; only new hours or a new number of lessons recompute them). The
    // box and the list filled again wait until the list has closed the cell's editor.
    if (QTableWidgetItem* celula = m_pDuracoes->item(row, coluna))
        celula->setText(QString::number(m_pAtrib->GetDuracao(row)));
    CEdicaoCelula::DepoisDoEditor(
        m_pDuracoes, [erro] { ShowErrorBox(QStringLiteral("Valor impossivel. "), erro, QString()); },
        [this] { MostraDuracoes(); });
}

// Mode and commands -------------------------------------------------------------------------------

void CAtribDetailView::OnModoAlterado(bool leitura) {
    // Edit mode alone is not enough: in a consolidated term the fields stay disabled whatever the
    // mode.
    const TabHora* tab = m_pAtrib->GetTabHora();
    const TEpoca* epoca = tab ? tab->GetEpoca() : nullptr;
    const bool activo = !leitura && !(epoca && epoca->IsConsolidada());
    // The subject, lesson type and division are left out because they are read-only from the
    // start, and the list of weeks because its cells are never edited.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pAlunos, m_pHoras, m_pAulas, m_pOpcao, m_pSala,
                                                      m_pDuracoes, m_pResumo, m_pDocente})
        w->setEnabled(activo);
}

std::optional<bool> CAtribDetailView::IsCommandEnabled(int id) const {
    // The answer has three values: true or false decides the command's state here, and an empty
    // one means that the pane has no say on that command.
    switch (id) {
    case 33018:
        // Undo works from the trees.
        return false;
    case 32789:
    case 33013:
        // Enabled in both modes, since OnCommand decides what the command does when it runs.
        return true;
    default:
        return std::nullopt;
    }
}

bool CAtribDetailView::OnCommand(int id) {
    switch (id) {
    case 32789:
        // Out of edit mode the record is left first; one that stays keeps edit mode.
        if (m_pAtrib->IsLeitura() || CAtribViewEx::DeixaRegisto(m_pAtrib, this))
            m_pAtrib->AlternaModo();
        // The command counts as handled even when the record refused to be left and the mode did
        // not change.
        return true;
    case 33013:
        // Delete clears the selected text of the field that has the focus; with nothing selected
        // the field stays as it is.
        if (auto* e = qobject_cast<QLineEdit*>(focusWidget()); e && !e->isReadOnly() && e->hasSelectedText())
            e->del();
        // Also handled when there was nothing to delete, so the command does not pass on to
        // another handler.
        return true;
    default:
        return false;
    }
}
