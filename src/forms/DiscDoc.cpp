/*
 * Assigns teachers to the subject divisions of one class by moving entries between two lists,
 * available and assigned. The cursor built on m_pTurma supplies the current assignment. ShowFields
 * takes its teachers out of the available list and puts them in the assigned one, Move carries the
 * user's selection across, UpdateFields sends the assigned numbers to the cursor, and ClearFields
 * hands the assigned entries back. The lists are themselves the working state, so ClearFields has
 * to run before the next record is shown, or the teachers of two records would mix.
 */
#include "forms/DiscDoc.h"

#include "assign/AtribDoc.h"
#include "controls/HorizontalListBox.h"
#include "forms/DialogosFormsAtrib.h"
#include "model/DiscAtrib.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "reports/CDiscDocListView.h"
#include "store/OrvoCursorDiscDoc.h"
#include "store/TabHora.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Extended selection lets several teachers be marked at once; Move then carries the whole
// selection across in one pass.
CHorizontalListBox* ListaDocentes(QWidget* parent, const char* id) {
    auto* lista = new CHorizontalListBox(parent);
    lista->setObjectName(QLatin1String(id));
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return lista;
}

} // namespace

CDiscDoc::CDiscDoc(CFramePrincipal* mainFrame, CAtribDoc* doc, TurmaHorario* turma, QWidget* parent)
    : COrvoAtribFormView(mainFrame, doc, parent), m_pTurma(turma) {
    // The two %d places are for the counter's numbers; the rest of the text is fixed.
    SetFormatoContador(QStringLiteral("%d de %d [ Turnos ]"));
    SetFormTurma();
    m_pEpoca = AdicionaEstatico(QStringLiteral("Época:"));
    m_pEpoca->setObjectName(QStringLiteral("1012"));
    m_pTurmaSigla = AdicionaEstatico(QStringLiteral("Turma:"));
    m_pTurmaSigla->setObjectName(QStringLiteral("1013"));
    m_pDisciplina = AdicionaEstatico(QStringLiteral("Disciplina:"));
    m_pDisciplina->setObjectName(QStringLiteral("1014"));
    m_pTurno = AdicionaEstatico(QStringLiteral("Turno:"));
    m_pTurno->setObjectName(QStringLiteral("1015"));

    auto* corpo = new QWidget(this);
    auto* caixa = new QHBoxLayout(corpo);
    caixa->setContentsMargins(0, 0, 0, 0);
    auto* grupoDisponiveis = new QGroupBox(QStringLiteral("Lista Docentes"), corpo);
    auto* caixaDisponiveis = new QVBoxLayout(grupoDisponiveis);
    m_pDisponiveis = ListaDocentes(grupoDisponiveis, "1021");
    caixaDisponiveis->addWidget(m_pDisponiveis);
    auto* setas = new QWidget(corpo);
    auto* caixaSetas = new QVBoxLayout(setas);
    m_pDireita = new QPushButton(setas);
    m_pDireita->setObjectName(QStringLiteral("1041"));
    m_pDireita->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_pDireita->setToolTip(QStringLiteral("RIGHT"));
    m_pEsquerda = new QPushButton(setas);
    m_pEsquerda->setObjectName(QStringLiteral("1028"));
    m_pEsquerda->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_pEsquerda->setToolTip(QStringLiteral("LEFT"));
    caixaSetas->addStretch(1);
    caixaSetas->addWidget(m_pDireita);
    caixaSetas->addWidget(m_pEsquerda);
    caixaSetas->addStretch(1);
    auto* grupoAtribuidos = new QGroupBox(QStringLiteral("Docente(s) Atribuido(s)"), corpo);
    auto* caixaAtribuidos = new QVBoxLayout(grupoAtribuidos);
    m_pAtribuidos = ListaDocentes(grupoAtribuidos, "1022");
    caixaAtribuidos->addWidget(m_pAtribuidos);
    caixa->addWidget(grupoDisponiveis, 1);
    caixa->addWidget(setas);
    caixa->addWidget(grupoAtribuidos, 1);
    AdicionaLinha(QString(), corpo);
    connect(m_pDireita, &QPushButton::clicked, this, &CDiscDoc::MoveDireita);
    connect(m_pEsquerda, &QPushButton::clicked, this, &CDiscDoc::MoveEsquerda);
    resize(560, 380);
}

// The static cast is unchecked. It holds because OnInitialUpdate installs an OrvoCursorDiscDoc; a
// cursor of another class set on this form would break each caller.
OrvoCursorDiscDoc* CDiscDoc::Cursor() const {
    return static_cast<OrvoCursorDiscDoc*>(GetCursor());
}

// The available list is filled before OnPrimeiro, because ShowFields removes the record's teachers
// from it. Filled afterwards, an assigned teacher would stand in both lists.
void CDiscDoc::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    SetCursor(std::make_unique<OrvoCursorDiscDoc>(GetTabHora(), m_pTurma));
    if (const TabHora* tab = GetTabHora()) {
        const TEpoca* epoca = tab->GetCurrentEpoca();
        // Teachers active in the current term are offered, each entry carrying the teacher's
        // number beside the name. That number, read back from Qt::UserRole, is what the other
        // methods match and write.
        for (const auto& professor : tab->GetProfessores())
            if (professor && professor->IsActiveInEpoca(epoca))
                AdicionaOrdenado(m_pDisponiveis, professor->GetNome(), professor->GetNumero());
    }
    OnPrimeiro();
}

// Emptying the assigned list means giving its entries back, not dropping them: a teacher lost here
// would be missing from the choices for the next record.
void CDiscDoc::ClearFields() {
    while (m_pAtribuidos->count() > 0) {
        const int ultimo = m_pAtribuidos->count() - 1;
        const QListWidgetItem* item = m_pAtribuidos->item(ultimo);
        // The text and number are read from the item before DeleteString removes it, since the
        // pointer is of no use afterwards.
        AdicionaOrdenado(m_pDisponiveis, item->text(), item->data(Qt::UserRole).toInt());
        m_pAtribuidos->DeleteString(ultimo);
    }
    for (CHorizontalListBox* lista : {m_pDisponiveis, m_pAtribuidos}) {
        lista->scrollToTop();
        lista->clearSelection();
    }
    m_pDisciplina->clear();
    m_pTurno->clear();
}

// The term and class headings are set even when there is no current assignment, so a class without
// records still shows which class it is. False then reports that there was nothing to show.
bool CDiscDoc::ShowFields() {
    m_pEpoca->setText(SiglaEpoca());
    m_pTurmaSigla->setText(m_pTurma ? m_pTurma->GetNome() : QString());
    const DiscAtrib* disc = Cursor() ? Cursor()->GetActual() : nullptr;
    if (!disc)
        return false;
    m_pDisciplina->setText(disc->GetSiglaDisciplina() + disc->GetTipoAula().GetSufixo());
    m_pTurno->setText(QString::number(disc->GetNumDivisao()));
    for (const ProfessorHorario* p : disc->GetProfessores()) {
        if (!p)
            continue;
        for (int i = 0; i < m_pDisponiveis->count(); ++i)
            if (m_pDisponiveis->item(i)->data(Qt::UserRole).toInt() == p->GetNumero()) {
                // Deleting shifts the entries behind it, so the search ends at this first match.
                // One match is enough, as the number and not the name identifies the teacher.
                m_pDisponiveis->DeleteString(i);
                break;
            }
        // A teacher no longer active is shown all the same.
        AdicionaOrdenado(m_pAtribuidos, p->GetNome(), p->GetNumero());
    }
    return true;
}

// The read mode test stands here and not just in the disabled arrows, because OnInserir calls
// MoveDireita directly without passing through a button.
void CDiscDoc::Move(CHorizontalListBox* de, CHorizontalListBox* para) {
    if (IsReadOnly()) {
        MessageBeep(-1);
        return;
    }
    // Runs from the end so that a deletion does not shift entries still to be visited. With
    // entries 1 and 3 selected, removing 3 leaves 1 in its place; going upwards, removing 1 would
    // turn 3 into 2.
    for (int i = de->count() - 1; i >= 0; --i) {
        const QListWidgetItem* item = de->item(i);
        if (!item->isSelected())
            continue;
        // Text and number are copied out first, because the item does not outlive its removal from
        // the list.
        const QString texto = item->text();
        const int numero = item->data(Qt::UserRole).toInt();
        de->DeleteString(i);
        AdicionaOrdenado(para, texto, numero);
    }
}

void CDiscDoc::MoveDireita() {
    Move(m_pDisponiveis, m_pAtribuidos);
}

void CDiscDoc::MoveEsquerda() {
    Move(m_pAtribuidos, m_pDisponiveis);
}

// Without a current assignment there is nothing to write, which counts as success. Otherwise the
// full assigned list goes to the cursor, not the difference from before; an empty list is passed
// on too.
bool CDiscDoc::UpdateFields() {
    if (!Cursor() || !Cursor()->GetActual())
        return true;
    std::vector<int> numeros;
    for (int i = 0; i < m_pAtribuidos->count(); ++i)
        numeros.push_back(m_pAtribuidos->item(i)->data(Qt::UserRole).toInt());
    return Cursor()->Grava(numeros);
}

void CDiscDoc::SetReadOnly(bool readOnly) {
    // Selections are dropped on leaving edit mode, so that a later press of an arrow does not move
    // teachers marked during an earlier edit.
    if (readOnly)
        for (CHorizontalListBox* lista : {m_pDisponiveis, m_pAtribuidos}) {
            lista->scrollToTop();
            lista->clearSelection();
        }
    for (QWidget* w : std::initializer_list<QWidget*>{m_pDisponiveis, m_pAtribuidos, m_pDireita, m_pEsquerda})
        w->setEnabled(!readOnly);
    if (!readOnly)
        m_pDisponiveis->setFocus(Qt::OtherFocusReason);
}

// Enter on an arrow must press it, which eventFilter does; for other controls it may move the
// focus.
bool CDiscDoc::EnterMudaFoco(QWidget* control) const {
    return control != m_pDireita && control != m_pEsquerda;
}

// Return and the keypad's Enter are distinct key codes in Qt, so both are tested. Returning true
// ends the event here, so the key does not move teachers and then act a second time.
bool CDiscDoc::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_pDireita || watched == m_pEsquerda) && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            watched == m_pDireita ? MoveDireita() : MoveEsquerda();
            return true;
        }
    }
    return COrvoAtribFormView::eventFilter(watched, event);
}

void CDiscDoc::OnTurma() {
    // A record that stays (refused, or its question cancelled) stays typed, in edit mode: the
    // class does not change under it.
    if (!SaiDaEdicao())
        return;
    // The document is passed to the chooser and searched again below, so this form works on
    // classes that already have a timetable there. No choice leaves the present class shown.
    const auto sigla = CDialogosFormsAtrib::Get().EscolheTurma(GetTabHora(), GetAtribDoc(), 1, this);
    if (!sigla || !Cursor())
        return;
    Cursor()->Reset();
    TurmaHorario* turma = GetAtribDoc() ? GetAtribDoc()->FindTurmaHorario(*sigla) : nullptr;
    if (!turma)
        return;
    // m_pTurma and the cursor change together: the heading and the list title read the first, the
    // records come from the second.
    m_pTurma = turma;
    Cursor()->Liga(turma);
    // The controller is put to Vazio before the first record is asked for, so the new class does
    // not start in the state left by the former one.
    GetController().SetEstado(RecordFormController::Vazio);
    OnPrimeiro();
}

void CDiscDoc::OnListar() {
    if (m_pTurma)
        AbreListaAtrib(QStringLiteral("Lista - Docentes Atribuidos à Turma - %1").arg(m_pTurma->GetNome()),
                       CDiscDocListView::Constroi(GetTabHora(), m_pTurma));
}
