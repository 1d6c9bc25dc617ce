/*
 * Asks for two terms and ten copy flags and answers through the caller's pointers, which must stay
 * valid as long as the dialog. The flags are edited in place: the constructor resets them and each
 * tick writes straight into m_pPartes. The two term numbers are stored only by OnOK, when both
 * boxes have a choice. One index serves the row, its text in Grupos and its flag.
 */
#include "termsetup/DlgCopiaEp.h"

#include "controls/BotoesDialogo.h"
#include "controls/ListCtrlEx.h"
#include "model/Epoca.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The position of a text decides which flag its row sets, so this order must match the indices of
// PartesCopia. The texts are read as UTF-8.
const char* const TDlgCopiaEp::Grupos[10] = {"Atribuição de Docentes-Disciplinas",
                                             "Agrupamentos de Disciplinas",
                                             "Espaçamentos entre Disciplinas",
                                             "Planos Curriculares",
                                             "Aulas",
                                             "Preferências de Turmas",
                                             "Preferências de Docentes",
                                             "Preferências de Disciplinas",
                                             "Preferências de Salas",
                                             "Reunioes"};

TDlgCopiaEp::TDlgCopiaEp(QWidget* parent, TabHora* tabHora, int* origem, int* alvo,
                         TabHora::PartesCopia* partes)
    : QDialog(parent), m_pTabHora(tabHora), m_pOrigem(origem), m_pAlvo(alvo), m_pPartes(partes) {
    setWindowTitle(QStringLiteral("Copia Época"));
    // Every group but the meetings starts ticked.
    m_pPartes->fill(1);
    (*m_pPartes)[TabHora::PARTE_REUNIOES] = 0;
    m_pDe = new QComboBox(this);
    m_pDe->setObjectName(QStringLiteral("1007"));
    m_pPara = new QComboBox(this);
    m_pPara->setObjectName(QStringLiteral("1008"));
    m_pLista = new CListCtrlEx(this);
    m_pLista->setObjectName(QStringLiteral("1043"));
    m_pLista->setHeaderHidden(true);
    m_pLista->setColumnCount(1);
    // The one column fills the list.
    m_pLista->header()->setStretchLastSection(true);
    m_pLista->setMinimumWidth(260);
    auto* de = new QLabel(QStringLiteral("&De:"), this);
    de->setBuddy(m_pDe);
    auto* para = new QLabel(QStringLiteral("&Para:"), this);
    para->setBuddy(m_pPara);
    auto* copia = new QLabel(QStringLiteral("&Copia o seguinte:"), this);
    copia->setBuddy(m_pLista);
    QDialogButtonBox* botoes = BotoesOkCancelar(this);
    connect(botoes, &QDialogButtonBox::accepted, this, &TDlgCopiaEp::OnOK);
    auto* form = new QFormLayout;
    form->addRow(de, m_pDe);
    form->addRow(para, m_pPara);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(copia);
    layout->addWidget(m_pLista);
    layout->addWidget(new QLabel(QStringLiteral("Além das atribuições Disciplina-Turma."), this));
    layout->addWidget(botoes);

    for (int i = 0; i < 10; ++i) {
        auto* item = new QTreeWidgetItem({QString::fromUtf8(Grupos[i])});
        // A click on the check mark or Space on the row flips it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The row must be in the list before MostraItem, which looks it up by its position; the
        // list owns it from here on.
        m_pLista->addTopLevelItem(item);
        MostraItem(i);
    }
    // Connected after the rows are filled, so the fill does not pass through it. The signal also
    // comes for changes other than the mark, and then the same value is simply stored again.
    connect(m_pLista, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        const int linha = m_pLista->indexOfTopLevelItem(item);
        if (linha >= 0 && linha < 10)
            (*m_pPartes)[static_cast<size_t>(linha)] = item->checkState(0) == Qt::Checked ? 1 : 0;
    });
    // The terms, not their weeks, in the store's order; each entry knows its term.
    if (m_pTabHora) {
        m_pTabHora->GetEpoca(0);
        for (const auto& epoca : m_pTabHora->GetEpocas()) {
            m_pDe->addItem(epoca->GetSigla(), epoca->GetNumEpoca());
            m_pPara->addItem(epoca->GetSigla(), epoca->GetNumEpoca());
        }
    }
    // A combo box that is not editable selects its first entry as soon as one is added. Clearing
    // both makes the user choose, and OnOK recognises a missing choice by the index -1.
    m_pDe->setCurrentIndex(-1);
    m_pPara->setCurrentIndex(-1);
}

// Copies the flag to the check mark, the opposite direction to the itemChanged handler.
void TDlgCopiaEp::MostraItem(int linha) {
    QTreeWidgetItem* item = m_pLista->topLevelItem(linha);
    if (item)
        item->setCheckState(0, (*m_pPartes)[static_cast<size_t>(linha)] ? Qt::Checked : Qt::Unchecked);
}

// Changes the flag first and then the mark. For a flag of 1, it becomes 0, the row is unticked,
// and the itemChanged handler stores 0 once more, so the two directions settle at once. A row
// outside 0 to 9 is ignored.
void TDlgCopiaEp::AlternaItem(int linha) {
    if (linha < 0 || linha >= 10)
        return;
    unsigned char& parte = (*m_pPartes)[static_cast<size_t>(linha)];
    parte = parte ? 0 : 1;
    MostraItem(linha);
}

// With either term missing the dialog ends as rejected and the caller's two numbers keep their
// former values.
void TDlgCopiaEp::OnOK() {
    if (m_pDe->currentIndex() < 0 || m_pPara->currentIndex() < 0) {
        reject();
        return;
    }
    *m_pOrigem = m_pDe->currentData().toInt();
    *m_pAlvo = m_pPara->currentData().toInt();
    accept();
}
