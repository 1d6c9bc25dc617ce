/*
 * Collects what a meeting plan starts from: a configuration, and either classes and teachers for a
 * new plan or the choice of the saved one. The constructor fills the lists from the timetable and
 * the configurations from their table, and leaves OK disabled when there is no configuration.
 * Clicking the box switches between the two modes and, for a saved plan, checks that one exists.
 * The choices are copied out of the controls in accept, so the getters for classes and teachers
 * are empty until then.
 */
#include "meetingsui/DlgReunioesTurma.h"

#include "controls/ImagensLista.h"
#include "controls/MultiTree.h"
#include "db/ADOException.h"
#include "meetings/ConfiguracoesReuniao.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "pickers/DlgDocenteMultTree.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

CDlgReunioesTurma::CDlgReunioesTurma(QWidget* parent, TabHora* tabHora)
    : QDialog(parent), m_pTabHora(tabHora) {
    setWindowTitle(QStringLiteral("Escolha"));
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(QStringLiteral("1078"));
    m_pNova = new QCheckBox(QStringLiteral("&Nova reunião"), this);
    m_pNova->setObjectName(QStringLiteral("1072"));
    m_pListaTurmas = new QListWidget(this);
    m_pListaTurmas->setObjectName(QStringLiteral("101"));
    m_pListaTurmas->setSortingEnabled(true);
    m_pListaTurmas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListaTurmas->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pArvore = new CMultiTree(this);
    m_pArvore->setObjectName(QStringLiteral("1049"));
    m_pArvore->SetMultipleSelection(true);
    m_pArvore->SetImagens(
        {CImagensLista::Imagem(203), CImagensLista::Imagem(204), CImagensLista::Imagem(282)});
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOK = botoes->button(QDialogButtonBox::Ok);
    m_pOK->setObjectName(QStringLiteral("1"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    botoes->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));

    auto* grupoTurmas = new QGroupBox(QStringLiteral("Turma:"), this);
    (new QVBoxLayout(grupoTurmas))->addWidget(m_pListaTurmas);
    auto* grupoDocentes = new QGroupBox(QStringLiteral("Docente Volante:"), this);
    (new QVBoxLayout(grupoDocentes))->addWidget(m_pArvore);
    auto* grelha = new QGridLayout(this);
    grelha->addWidget(new QLabel(QStringLiteral("Configuração:"), this), 0, 0);
    grelha->addWidget(m_pCombo, 0, 1);
    grelha->addWidget(m_pNova, 0, 2);
    grelha->addWidget(grupoTurmas, 1, 0, 1, 2);
    grelha->addWidget(grupoDocentes, 1, 2);
    // Without a meeting configuration nothing can be planned: the dialog says where one is made.
    m_pAviso = new QLabel(QStringLiteral("Não há nenhuma configuração de reuniões nesta época. Crie uma na "
                                         "página \"Reuniões\" de \"Época > Configurar...\" e volte a "
                                         "\"Reuniões...\"."),
                          this);
    m_pAviso->setObjectName(QStringLiteral("Aviso"));
    m_pAviso->setWordWrap(true);
    m_pAviso->hide();
    grelha->addWidget(m_pAviso, 2, 0, 1, 3);
    grelha->addWidget(botoes, 3, 0, 1, 3);
    grelha->setRowStretch(1, 1);
    resize(600, 460);

    // The classes with assignments, and the teachers of the term: the solution's, and those the
    // assignment editor holds while it is open.
    if (tabHora) {
        // Classes without assignments are left out. An item carries only the class name, which is
        // also what accept hands back.
        for (const TurmaHorario* t : tabHora->GetTurmasEmUso()) {
            if (t && !t->GetDiscAtribs().empty())
                m_pListaTurmas->addItem(t->GetNome());
        }
        // Only entries with a Professor behind them reach the tree. Without a timetable both lists
        // stay empty.
        std::vector<Professor*> professores;
        for (const ProfessorHorario* p : tabHora->GetProfessoresEmUso()) {
            if (p && p->GetProfessor())
                professores.push_back(p->GetProfessor());
        }
        CDlgDocenteMultTree::PreencheArvore(m_pArvore, professores);
    }

    bool falhou = false;
    for (const CReuniaoDiaData& c : CConfiguracoesReuniao::LeConfiguracoes(tabHora, &falhou)) {
        // The map and the combo entry share the id, so a record is still found after the sort
        // below has changed the rows.
        m_Configuracoes[c.m_IDDia] = c;
        m_pCombo->addItem(c.m_Nome, c.m_IDDia);
    }
    // Sorting has to come before the choice of row 0. The combo makes its first added entry
    // current and follows it when rows move: with "Natal" added before "Carnaval", "Natal" would
    // stay current in row 1, whereas setting index 0 afterwards picks "Carnaval".
    m_pCombo->model()->sort(0);
    m_pCombo->setEnabled(!falhou);
    m_pNova->setChecked(true);
    if (m_pCombo->count() > 0) {
        m_pCombo->setCurrentIndex(0);
        m_Configuracao = m_Configuracoes[m_pCombo->currentData().toInt()];
    } else {
        m_pOK->setEnabled(false);
        m_pAviso->show();
    }

    // clicked is emitted for the user's clicks, not for setChecked, so code that sets the box
    // itself must call OnNovaReuniao for the lists and OK to follow.
    connect(m_pNova, &QCheckBox::clicked, this, &CDlgReunioesTurma::OnNovaReuniao);
    connect(botoes, &QDialogButtonBox::accepted, this, &CDlgReunioesTurma::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &CDlgReunioesTurma::reject);
}

// Brings the lists and OK into line with the box. A new plan needs the lists and at least one
// configuration; a saved plan uses neither list, so both are disabled and the database is asked
// whether the selected configuration has a plan.
void CDlgReunioesTurma::OnNovaReuniao() {
    m_bNova = m_pNova->isChecked();
    m_pListaTurmas->setEnabled(m_bNova);
    m_pArvore->setEnabled(m_bNova);
    if (m_bNova) {
        m_pOK->setEnabled(m_pCombo->count() > 0);
        return;
    }
    // With no configuration there is nothing to look up, and OK is still disabled from the
    // constructor.
    if (m_pCombo->currentIndex() < 0)
        return;
    // Stays false when the query throws, so a failed read ends like a missing plan: after the
    // error box comes the warning, and OK is disabled.
    bool gravado = false;
    try {
        gravado = CConfiguracoesReuniao::TemPlano(m_pTabHora, m_pCombo->currentData().toInt());
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
    }
    if (!gravado)
        ShowMessageBox(QStringLiteral("Não existe gravação para a configuração selecionada!"), QString(),
                       MB_ICONWARNING);
    m_pOK->setEnabled(gravado);
}

// Takes the results from the controls. The lists are read whatever the box says, so callers should
// look at IsNovaReuniao before using them: picks made before the box was cleared are still
// returned.
void CDlgReunioesTurma::accept() {
    m_bNova = m_pNova->isChecked();
    m_Turmas.clear();
    // Walking the rows gives the names in the list's sorted order, which selectedItems() does not
    // promise.
    for (int i = 0; i < m_pListaTurmas->count(); ++i) {
        if (m_pListaTurmas->item(i)->isSelected())
            m_Turmas << m_pListaTurmas->item(i)->text();
    }
    m_Docentes.clear();
    for (const QModelIndex& i : m_pArvore->CollectSelected())
        m_Docentes << i.data().toString();
    // The guard matters because without a current entry the id would read as 0, and operator[]
    // would insert an empty record under it.
    if (m_pCombo->currentIndex() >= 0)
        m_Configuracao = m_Configuracoes[m_pCombo->currentData().toInt()];
    QDialog::accept();
}
