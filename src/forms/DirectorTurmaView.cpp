/*
 * Shows and edits, for one class at a time, its director, two secretaries, meeting room and
 * meeting order. The current position is kept in the document, and m_Tabela is the bridge through
 * which the base form counts and moves. ShowFields fills the teacher list from the class's
 * subjects; the arrows copy a selected teacher into a role and typing in a role selects a teacher
 * in the list. UpdateFields turns the names back into the list's spelling and hands everything to
 * the document.
 */
#include "forms/DirectorTurmaView.h"

#include "assign/AtribDoc.h"
#include "controls/FMEdit.h"
#include "controls/HorizontalListBox.h"
#include "controls/SpinAnexo.h"
#include "forms/DialogosFormsAtrib.h"
#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "reports/CDirectorTurmaListView.h"
#include "store/TabHora.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The three functions give the number of classes, read the position and set it. They capture the
// raw document pointer, so it must outlive their use; with no document the table has 0 records and
// position -1.
CDirectorTurmaView::CDirectorTurmaView(CFramePrincipal* mainFrame, CAtribDoc* doc, QWidget* parent)
    : COrvoAtribFormView(mainFrame, doc, parent),
      m_Tabela([doc] { return doc ? static_cast<int>(doc->GetTurmas().size()) : 0; },
               [doc] { return doc ? doc->GetIndiceDirector() : -1; },
               [doc](int i) {
                   if (doc)
                       doc->SetIndiceDirector(i);
               }) {
    SetTabela(&m_Tabela);
    SetFormatoContador(QStringLiteral("%d de %d [ Diretores de Turma ]"));
    m_pEpoca = AdicionaEstatico(QStringLiteral("Época:"));
    m_pEpoca->setObjectName(QStringLiteral("1012"));
    m_pTurma = AdicionaEstatico(QStringLiteral("Turma:"));
    m_pTurma->setObjectName(QStringLiteral("1013"));

    auto* grupoLista = new QGroupBox(QStringLiteral("Lista Docentes da Turma"), this);
    auto* caixaLista = new QVBoxLayout(grupoLista);
    m_pDocentes = new CHorizontalListBox(grupoLista);
    m_pDocentes->setObjectName(QStringLiteral("1021"));
    m_pDocentes->setSelectionMode(QAbstractItemView::SingleSelection);
    caixaLista->addWidget(m_pDocentes);

    auto* papeis = new QWidget(this);
    auto* caixaPapeis = new QVBoxLayout(papeis);
    caixaPapeis->setContentsMargins(0, 0, 0, 0);
    const char* titulos[3] = {"Director(a) de Turma", "1º Secretário", "2º Secretário"};
    // The index papel ties each arrow to its name field: 0 is the director, 1 and 2 the
    // secretaries. It also gives the object names, so role 2 has arrow 1043 and field 1003.
    for (int papel = 0; papel < 3; ++papel) {
        auto* grupo = new QGroupBox(QString::fromUtf8(titulos[papel]), papeis);
        auto* linha = new QHBoxLayout(grupo);
        m_pSetas[papel] = new QPushButton(grupo);
        m_pSetas[papel]->setObjectName(QString::number(1041 + papel));
        m_pSetas[papel]->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
        m_pSetas[papel]->setToolTip(QStringLiteral("RIGHT"));
        m_pNomes[papel] = new FMEdit(grupo);
        m_pNomes[papel]->setObjectName(QString::number(1001 + papel));
        linha->addWidget(m_pSetas[papel]);
        linha->addWidget(m_pNomes[papel], 1);
        caixaPapeis->addWidget(grupo);
        // papel is captured by value, since the loop variable is gone when the signal arrives.
        connect(m_pSetas[papel], &QPushButton::clicked, this, [this, papel] { OnSeta(papel); });
        // textEdited fires for the user's typing and not for setText, so filling a name from
        // ShowFields or an arrow does not move the list selection.
        connect(m_pNomes[papel], &QLineEdit::textEdited, this, [this, papel] { OnNomeAlterado(papel); });
    }
    auto* centro = new QWidget(this);
    auto* caixaCentro = new QHBoxLayout(centro);
    caixaCentro->setContentsMargins(0, 0, 0, 0);
    caixaCentro->addWidget(grupoLista, 1);
    caixaCentro->addWidget(papeis, 1);
    AdicionaLinha(QString(), centro);

    m_pSala = new QComboBox(this);
    m_pSala->setObjectName(QStringLiteral("1078"));
    m_pSala->setEditable(true);
    // A typed room name is not added to the items.
    m_pSala->setInsertPolicy(QComboBox::NoInsert);
    AdicionaLinha(QStringLiteral("Sala para Reunião:"), m_pSala);
    auto* ordem = new QWidget(this);
    auto* caixaOrdem = new QHBoxLayout(ordem);
    caixaOrdem->setContentsMargins(0, 0, 0, 0);
    m_pOrdem = new FMEdit(ordem);
    m_pOrdem->setObjectName(QStringLiteral("1004"));
    m_pOrdem->SetValidChars(QStringLiteral("0123456789"));
    // Two digits match the spin range of 0 to 99.
    m_pOrdem->SetComprimento(2);
    m_pOrdem->setMaximumWidth(60);
    m_pSpin = new CSpinAnexo(m_pOrdem, 0, 99, ordem);
    m_pSpin->setObjectName(QStringLiteral("1047"));
    caixaOrdem->addWidget(m_pOrdem);
    caixaOrdem->addWidget(m_pSpin);
    caixaOrdem->addStretch(1);
    AdicionaLinha(QStringLiteral("Ordem da Reunião:"), ordem);
    resize(520, 330);
}

void CDirectorTurmaView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    // The rooms are loaded before OnPrimeiro, because ShowFields finds the meeting room by looking
    // its name up in this combo.
    if (const TabHora* tab = GetTabHora(); tab && tab->GetSolucao())
        for (const SalaHorario* sala : tab->GetSolucao()->GetSalas())
            AdicionaOrdenado(m_pSala, sala->GetNome());
    OnPrimeiro();
}

void CDirectorTurmaView::ClearFields() {
    m_pEpoca->clear();
    m_pTurma->clear();
    for (FMEdit* nome : m_pNomes)
        nome->clear();
    m_pOrdem->clear();
    m_pSala->setCurrentIndex(-1);
    // The combo is editable and may hold typed text that belongs to no item, so the text is
    // cleared as well as the index.
    m_pSala->clearEditText();
    m_pDocentes->ResetContent();
}

bool CDirectorTurmaView::ShowFields() {
    m_pEpoca->setText(SiglaEpoca());
    const TurmaHorario* turma = GetAtribDoc() ? GetAtribDoc()->GetTurmaDirector() : nullptr;
    // False tells the caller that there is no class to show.
    if (!turma)
        return false;
    m_pTurma->setText(turma->GetNome());
    if (turma->GetNumDiscs() == 0)
        return true;
    // A teacher with several subjects in the class is listed once: the name is looked up, ignoring
    // case, before it is added. Null subjects and null teachers are skipped.
    for (const DiscAtrib* disc : turma->GetDiscAtribs())
        for (const ProfessorHorario* p : disc ? disc->GetProfessores() : std::vector<ProfessorHorario*>())
            if (p && m_pDocentes->findItems(p->GetNome(), Qt::MatchFixedString).isEmpty())
                AdicionaOrdenado(m_pDocentes, p->GetNome(), p->GetNumero());
    const ProfessorHorario* papeis[3] = {turma->GetDirector(), turma->GetSecretario1(),
                                         turma->GetSecretario2()};
    for (int papel = 0; papel < 3; ++papel)
        if (papeis[papel])
            m_pNomes[papel]->setText(papeis[papel]->GetNome());
    if (const SalaHorario* sala = turma->GetSalaReuniao())
        m_pSala->setCurrentIndex(m_pSala->findText(sala->GetNome(), Qt::MatchExactly));
    // An order of 0 stays blank instead of showing as a number.
    if (turma->GetOrdem() > 0)
        m_pOrdem->MostraValor(turma->GetOrdem());
    return true;
}

// The lookup ignores case but needs the whole name: with "Ana Reis" in the list, "ana reis" gives
// "Ana Reis", while "ana" gives an empty string, as does any name not listed.
QString CDirectorTurmaView::NomeDocente(const QString& nome) const {
    // The list's spelling: the document finds teachers by their exact names.
    const QList<QListWidgetItem*> iguais =
        nome.isEmpty() ? QList<QListWidgetItem*>() : m_pDocentes->findItems(nome, Qt::MatchFixedString);
    return iguais.isEmpty() ? QString() : iguais.first()->text();
}

bool CDirectorTurmaView::UpdateFields() {
    CAtribDoc* doc = GetAtribDoc();
    // With no document or no current class there is nothing to save, and that counts as success.
    if (!doc || !doc->GetTurmaDirector())
        return true;
    return doc->SaveDirectorTurma(NomeDocente(m_pNomes[0]->text()), NomeDocente(m_pNomes[1]->text()),
                                  NomeDocente(m_pNomes[2]->text()), m_pSala->currentText(),
                                  FMEdit::ToInt(m_pOrdem->text()));
}

void CDirectorTurmaView::SetReadOnly(bool readOnly) {
    if (readOnly) {
        m_pDocentes->scrollToTop();
        m_pDocentes->clearSelection();
    }
    m_pDocentes->setEnabled(!readOnly);
    for (FMEdit* nome : m_pNomes)
        nome->setReadOnly(readOnly);
    m_pOrdem->setReadOnly(readOnly);
    m_pSala->setEnabled(!readOnly);
    m_pSpin->setEnabled(!readOnly);
    // The arrows copy in either mode; only edit mode saves what they copied.
    for (QPushButton* seta : m_pSetas)
        seta->setEnabled(true);
    // The focus moves after the list has been enabled, because a disabled widget cannot take it.
    if (!readOnly)
        m_pDocentes->setFocus(Qt::OtherFocusReason);
}

// Copies the selected teacher into the role's field; with no selection the field is emptied.
void CDirectorTurmaView::OnSeta(int papel) {
    const QList<QListWidgetItem*> escolhidos = m_pDocentes->selectedItems();
    m_pNomes[papel]->setText(escolhidos.isEmpty() ? QString() : escolhidos.first()->text());
}

// Selects the first teacher whose name starts with the typed text, ignoring case, so typing "ma"
// can land on "Maria" and the arrow then copies the full name. Empty text matches the first row,
// and without a match the selection stays as it was.
void CDirectorTurmaView::OnNomeAlterado(int papel) {
    const QString texto = m_pNomes[papel]->text();
    for (int i = 0; i < m_pDocentes->count(); ++i)
        if (m_pDocentes->item(i)->text().startsWith(texto, Qt::CaseInsensitive)) {
            m_pDocentes->setCurrentRow(i);
            return;
        }
}

void CDirectorTurmaView::OnProcurar() {
    // The current record must be left first; if DeixaRegisto refuses, the search dialog does not
    // open.
    if (!DeixaRegisto())
        return;
    const auto procura = CDialogosFormsAtrib::Get().ProcuraDirector(GetTabHora(), this);
    if (!procura || !GetAtribDoc())
        return;
    GetAtribDoc()->FindTurma(procura->numero, procura->texto);
    ShowRecord();
}

void CDirectorTurmaView::OnListar() {
    // The report receives the document's whole class list, not just the class on screen.
    if (GetAtribDoc())
        AbreListaAtrib(QStringLiteral("Lista - Diretores de Turma"),
                       CDirectorTurmaListView::Constroi(GetTabHora(), GetAtribDoc()->GetTurmas()));
}
