/*
 * Edits the groups of subjects held by the assignment document: a name, a same-room flag and a
 * list of members. The rows of the list are the working copy, and they hold only texts; Membros
 * looks the assignments up again from class and description when the record is written. Adding or
 * deleting a row sets m_bMembrosAlterados, which ShowFields resets and UpdateFields passes on, so
 * the document is told whether the membership was touched. A database cursor is made too, but
 * navigation runs on the document's groups.
 */
#include "forms/GrupoDiscView.h"

#include "assign/AtribDoc.h"
#include "controls/FMEdit.h"
#include "controls/ListCtrlEx.h"
#include "forms/DialogosFormsAtrib.h"
#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"
#include "model/TurmaHorario.h"
#include "reports/CGrupoDiscListaView.h"
#include "store/OrvoCursorGrupoDisc.h"
#include "store/TabHora.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>

namespace {
enum { ColTurma, ColDisciplina, ColAulas, ColDuracao };
const int ID_COPIA_ATRIBUICOES = 32955;
} // namespace

CGrupoDiscView::CGrupoDiscView(CFramePrincipal* mainFrame, CAtribDoc* doc, QWidget* parent)
    : COrvoAtribFormView(mainFrame, doc, parent),
      m_Tabela([doc] { return doc ? static_cast<int>(doc->GetGrupos().size()) : 0; },
               [doc] { return doc ? doc->GetIndiceGrupo() : -1; },
               [doc](int i) {
                   if (doc)
                       doc->SetIndiceGrupo(i);
               },
               [doc] {
                   if (doc)
                       doc->DeleteGrupoDisc();
               }) {
    SetFormatoContador(QStringLiteral("%d de %d [ Grupo de Disciplinas ]"));
    m_pNome = AdicionaCampo(QStringLiteral("Sigla:"), true);
    m_pNome->setObjectName(QStringLiteral("1001"));
    SetKeyField(m_pNome);
    m_pMesmaSala = new QCheckBox(QStringLiteral("Mesma sala:"), this);
    m_pMesmaSala->setObjectName(QStringLiteral("1072"));
    m_pMesmaSala->setLayoutDirection(Qt::RightToLeft);
    // The base class has to be named: this class declares its own AdicionaLinha for member rows,
    // which hides the inherited one that adds a form line.
    COrvoFormView::AdicionaLinha(QString(), m_pMesmaSala);
    m_pAdiciona = new QPushButton(QStringLiteral("Adiciona &Disciplina"), this);
    m_pAdiciona->setObjectName(QStringLiteral("1061"));
    COrvoFormView::AdicionaLinha(QString(), m_pAdiciona);
    m_pLista = new CListCtrlEx(this);
    m_pLista->setObjectName(QStringLiteral("1043"));
    ApagaComDelete(m_pLista, [this] { ApagaMembro(); });
    m_pLista->setColumnCount(0);
    m_pLista->AddColumn(QStringLiteral("Turma"));
    m_pLista->AddColumn(QStringLiteral("Disciplina"));
    m_pLista->AddColumn(QStringLiteral("Nº Aulas"));
    m_pLista->AddColumn(QStringLiteral("Duração"));
    const QFontMetrics medida(m_pLista->font());
    m_pLista->setColumnWidth(ColTurma, medida.horizontalAdvance(QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXX")));
    m_pLista->setColumnWidth(ColDisciplina,
                             medida.horizontalAdvance(QStringLiteral("XXXXXXXXXXXXXXXXXXXX (X/X) - 1")));
    m_pLista->header()->setStretchLastSection(true);
    m_pLista->setMinimumWidth(600);
    COrvoFormView::AdicionaLinha(QString(), m_pLista);
    connect(m_pAdiciona, &QPushButton::clicked, this, &CGrupoDiscView::OnAdiciona);
    connect(m_pLista, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Losing the current item, as when the list is emptied, keeps the last row number. It can
        // thus be out of date, which is why ApagaMembro checks it against the row count.
        if (item)
            m_nLinhaActual = m_pLista->indexOfTopLevelItem(item);
    });
    resize(640, 300);
}

void CGrupoDiscView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    // The cursor comes before LimitaCampo, which takes the size of the name from its column, and
    // the table comes before OnPrimeiro, which moves to the first group.
    SetCursor(std::make_unique<OrvoCursorGrupoDisc>(GetTabHora()));
    LimitaCampo(m_pNome, QStringLiteral("NomeGrupo"));
    // The cursor only sizes the name: the records are the document's groups.
    SetTabela(&m_Tabela);
    OnPrimeiro();
}

void CGrupoDiscView::ClearFields() {
    m_pNome->clear();
    m_pMesmaSala->setChecked(false);
    m_pLista->DeleteAllItems();
}

void CGrupoDiscView::AdicionaLinha(const QString& turma, const DiscAtrib* disc) {
    // The count is taken once, before any cell is written, so that all four cells land on the same
    // new row at the end.
    const int linha = m_pLista->GetItemCount();
    m_pLista->SetCellText(linha, ColTurma, turma);
    m_pLista->SetCellText(linha, ColDisciplina, disc->GetDescricao());
    m_pLista->SetCellText(linha, ColAulas, QString::number(disc->GetNumAulas()));
    // No decimals are kept: 1.75 hours is shown as 2 H.
    m_pLista->SetCellText(linha, ColDuracao, QStringLiteral("%1 H").arg(disc->GetHorasMax(), 0, 'f', 0));
}

bool CGrupoDiscView::ShowFields() {
    // The rows shown are the stored group's (or none): no member change is pending, whatever
    // showed them (Esc after a refusal, a move, F7, a search).
    m_bMembrosAlterados = false;
    const GrupoDisc* grupo = GetAtribDoc() ? GetAtribDoc()->GetGrupoActual() : nullptr;
    if (!grupo)
        return false;
    m_pNome->setText(grupo->GetNome());
    m_pMesmaSala->setChecked(grupo->IsMesmaSala());
    // Null members are skipped, and a member without a class gets an empty class cell.
    for (const DiscAtrib* disc : grupo->GetMembros())
        if (disc)
            AdicionaLinha(disc->GetTurma() ? disc->GetTurma()->GetNome() : QString(), disc);
    return true;
}

// Adds nothing when the document does not know the class or the class lacks that subject. A pair
// of class and description already listed is ignored as well, and the change flag stays as it was;
// the same subject for another class is a new row.
void CGrupoDiscView::AdicionaMembro(const QString& turma, const QString& descricao) {
    const TurmaHorario* horario = GetAtribDoc() ? GetAtribDoc()->FindTurmaHorario(turma) : nullptr;
    const DiscAtrib* disc = horario ? horario->FindDiscDescricao(descricao) : nullptr;
    if (!disc)
        return;
    for (int linha = 0; linha < m_pLista->GetItemCount(); ++linha)
        if (m_pLista->GetCellText(linha, ColTurma) == turma &&
            m_pLista->GetCellText(linha, ColDisciplina) == descricao)
            return;
    AdicionaLinha(turma, disc);
    m_bMembrosAlterados = true;
}

void CGrupoDiscView::OnAdiciona() {
    if (!GetAtribDoc())
        return;
    // The first row serves as the reference for the picker of equivalent subjects; with an empty
    // list the reference stays empty.
    CDialogosFormsAtrib::SDiscTurma referencia;
    if (m_pLista->GetItemCount() > 0)
        referencia = {m_pLista->GetCellText(0, ColDisciplina), m_pLista->GetCellText(0, ColTurma)};
    if (const auto escolha =
            CDialogosFormsAtrib::Get().EscolheDisciplinaEquiv(GetAtribDoc(), referencia, this))
        AdicionaMembro(escolha->turma, escolha->descricao);
}

void CGrupoDiscView::ApagaMembro() {
    // Covers both no row chosen yet and a remembered row beyond the end of a list that has since
    // become shorter.
    if (m_nLinhaActual < 0 || m_nLinhaActual >= m_pLista->GetItemCount())
        return;
    // takeTopLevelItem detaches the row and hands over its ownership, so it must be deleted here.
    delete m_pLista->takeTopLevelItem(m_nLinhaActual);
    m_bMembrosAlterados = true;
}

// Uses the document without a null test, so callers must check it first, as InsertFields and
// UpdateFields do.
std::vector<DiscAtrib*> CGrupoDiscView::Membros() const {
    // A row whose class or assignment is gone is left out.
    std::vector<DiscAtrib*> membros;
    const CAtribDoc* doc = GetAtribDoc();
    for (int linha = 0; linha < m_pLista->GetItemCount(); ++linha) {
        const QString turma = m_pLista->GetCellText(linha, ColTurma);
        const TurmaHorario* horario = doc->FindTurmaHorario(turma);
        // A class the document does not find is looked for in the timetable before its row is
        // given up.
        if (!horario && doc->GetTabHora())
            horario = doc->GetTabHora()->GetTurmaHorario(turma);
        if (DiscAtrib* disc =
                horario ? horario->FindDiscDescricao(m_pLista->GetCellText(linha, ColDisciplina)) : nullptr)
            membros.push_back(disc);
    }
    return membros;
}

// The null test comes first and short-circuits, so Membros is not called without a document; true
// then means there was nothing to refuse.
bool CGrupoDiscView::InsertFields() {
    return !GetAtribDoc() ||
           GetAtribDoc()->InsertGrupoDisc(Membros(), m_pNome->text(), m_pMesmaSala->isChecked());
}

// The name and the room flag are passed on every update, along with the flag that tells whether
// rows were added or deleted since the group was shown.
bool CGrupoDiscView::UpdateFields() {
    return !GetAtribDoc() || !GetAtribDoc()->GetGrupoActual() ||
           GetAtribDoc()->UpdateGrupoDisc(Membros(), m_pNome->text(), m_pMesmaSala->isChecked(),
                                          m_bMembrosAlterados);
}

void CGrupoDiscView::SetReadOnly(bool readOnly) {
    m_pNome->setReadOnly(readOnly);
    m_pLista->setEnabled(!readOnly);
    m_pAdiciona->setEnabled(!readOnly);
    m_pMesmaSala->setEnabled(!readOnly);
    if (!readOnly)
        m_pNome->setFocus(Qt::OtherFocusReason);
}

void CGrupoDiscView::OnProcurar() {
    // Asked before the dialog opens: if the record being edited cannot be left, the search does
    // not start.
    if (!DeixaRegisto())
        return;
    const auto procura = CDialogosFormsAtrib::Get().ProcuraGrupo(GetTabHora(), this);
    if (!procura || !GetAtribDoc())
        return;
    // The search moves the document's current group, and ShowRecord then shows whichever group is
    // current, found or not.
    GetAtribDoc()->FindGrupoDisc(procura->numero, procura->texto);
    ShowRecord();
}

void CGrupoDiscView::OnListar() {
    // Lists the groups as the document holds them, without rows or names still being edited.
    if (GetAtribDoc())
        AbreListaAtrib(QStringLiteral("Lista - Agrupamento de Disciplinas"),
                       CGrupoDiscListaView::Constroi(GetTabHora(), GetAtribDoc()->GetGrupos()));
}

std::optional<bool> CGrupoDiscView::IsCommandEnabled(int id) const {
    // Copying assignments is offered only while the form is read-only, so not in the middle of an
    // edit; other commands follow the base class.
    if (id == ID_COPIA_ATRIBUICOES)
        return IsReadOnly();
    return COrvoAtribFormView::IsCommandEnabled(id);
}
