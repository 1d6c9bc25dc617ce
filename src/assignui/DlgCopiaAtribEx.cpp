/*
 * Builds a form with a list of copy options and a list of classes, and keeps what the user settles
 * in memory. The ticks go to m_Opcoes through MarcaAlterada as they change, while the receiving
 * classes are read into m_Alvos only by accept. accept also looks each chosen class up in the
 * document and, if at least one has a timetable there, calls m_fnConfirmacao before closing. A
 * refusal empties m_Alvos again, so the targets can be read only after an accepted dialog.
 */
#include "assignui/DlgCopiaAtribEx.h"

#include "assignui/DlgConfirmarCopiaAtrib.h"
#include "controls/CamposParametros.h"
#include "controls/ImagensLista.h"
#include "controls/LigaItem.h"
#include "controls/ListCtrlEx.h"
#include "controls/TriStateTreeCtrl.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

// The position in this table is the row in the list and also the index in m_Opcoes, so the order
// has to match CAtribDoc::OpcoesCopia. "Aulas", for example, is row 3 and sets m_Opcoes[3].
const char* const kOpcoes[] = {"Docentes", "Agrupamentos de Disciplinas", "Espaçamentos entre Disciplinas",
                               "Aulas",    "Preferências de Turma",       "Preferências de Disciplinas"};

} // namespace

CDlgCopiaAtribEx::CDlgCopiaAtribEx(CAtribDoc* doc, QWidget* parent)
    : QDialog(parent), m_pDoc(doc), m_pOrigem(doc ? doc->GetTurmaActual() : nullptr) {
    const QString origem = m_pOrigem ? m_pOrigem->GetNome() : QString();
    setWindowTitle(QStringLiteral("Copiar Atribuições da Turma %1...").arg(origem));
    // The default is a plain callable that SetConfirmacao can replace, so accept can get its
    // answer without opening this second dialog.
    m_fnConfirmacao = [](const std::vector<TurmaHorario*>& turmas, QWidget* pai) {
        CDlgConfirmarCopiaAtrib dlg(turmas, pai);
        return dlg.exec();
    };

    m_pOpcoes = new CTriStateTreeCtrl;
    m_pOpcoes->setObjectName(QStringLiteral("1043"));
    m_pOpcoes->setHeaderHidden(true);
    m_pOpcoes->setRootIsDecorated(false);
    m_pOpcoes->setColumnWidth(0, 180);
    m_pOpcoes->setMinimumSize(200, 130);
    // The signal is connected only after this loop, so m_Opcoes does not learn of these first
    // states; image 1 on each row has to agree with its all-true initial value.
    for (const char* texto : kOpcoes) {
        auto* item = new QTreeWidgetItem(m_pOpcoes, {QString::fromUtf8(texto)});
        m_pOpcoes->SetStateImage(item, 1);
    }
    connect(m_pOpcoes, &CTriStateTreeCtrl::MarcaAlterada, this, &CDlgCopiaAtribEx::MarcaAlterada);
    LigaItem(m_pOpcoes, &QTreeWidget::itemDoubleClicked, this,
             [this](QTreeWidgetItem* item) { AlternaOpcao(m_pOpcoes->indexOfTopLevelItem(item)); });

    m_pTurmas = new CListCtrlEx;
    m_pTurmas->setObjectName(QStringLiteral("1044"));
    m_pTurmas->AddColumn(QString());
    m_pTurmas->header()->setStretchLastSection(true);
    m_pTurmas->SetOrdenada(true);
    m_pTurmas->SetMultipleSelection(true);
    m_pTurmas->setMinimumSize(160, 200);
    if (m_pDoc) {
        // The current class is left out by comparing siglas, so it cannot be chosen as a target of
        // its own copy.
        for (const Turma* t : m_pDoc->GetTurmasEscolhidas())
            if (t && t->GetSigla() != origem)
                m_pTurmas->SetCellText(m_pTurmas->GetItemCount(), 0, t->GetSigla(),
                                       CImagensLista::Imagem(415));
    }
    LigaItem(m_pTurmas, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    QDialogButtonBox* botoes = CamposParametros::OkCancelar(this);

    auto* copia = new QLabel(QStringLiteral("&Copia o seguinte:"));
    copia->setBuddy(m_pOpcoes);
    auto* para = new QLabel(QStringLiteral("Para a(s) &turma(s):"));
    para->setBuddy(m_pTurmas);
    auto* grelha = new QGridLayout(this);
    grelha->addWidget(copia, 0, 0);
    grelha->addWidget(m_pOpcoes, 1, 0);
    grelha->addWidget(new QLabel(QStringLiteral("Além das disciplinas.")), 2, 0, Qt::AlignTop);
    grelha->addWidget(para, 0, 1);
    grelha->addWidget(m_pTurmas, 1, 1, 2, 1);
    grelha->addWidget(botoes, 3, 0, 1, 2);
    grelha->setRowStretch(2, 1);
}

void CDlgCopiaAtribEx::AlternaOpcao(int opcao) {
    // indexOfTopLevelItem gives -1 for an item it does not find at the top level, and that ends
    // here.
    if (opcao < 0 || opcao >= static_cast<int>(m_Opcoes.size()))
        return;
    // m_Opcoes is not written here; MarcaAlterada is the one place that records a tick.
    m_pOpcoes->ToggleCheck(m_pOpcoes->topLevelItem(opcao));
}

void CDlgCopiaAtribEx::MarcaAlterada(QTreeWidgetItem* item, int estado) {
    const int opcao = m_pOpcoes->indexOfTopLevelItem(item);
    // A state above 0 counts as on, and 0 or less as off.
    if (opcao >= 0 && opcao < static_cast<int>(m_Opcoes.size()))
        m_Opcoes[static_cast<size_t>(opcao)] = estado > 0;
}

void CDlgCopiaAtribEx::accept() {
    m_Alvos.clear();
    std::vector<TurmaHorario*> confirmar;
    for (int row : m_pTurmas->GetSelectedRows()) {
        const QString sigla = m_pTurmas->GetCellText(row, 0);
        m_Alvos << sigla;
        // A class without a timetable in the document stays a target but needs no confirmation:
        // with three rows selected and one found, m_Alvos has three siglas and confirmar one
        // timetable.
        if (TurmaHorario* turma = m_pDoc ? m_pDoc->FindTurmaHorario(sigla) : nullptr)
            confirmar.push_back(turma);
    }
    // Closing the question without an answer also differs from IDYES and so cancels the copy. With
    // no row selected nothing is asked, and the dialog is accepted with an empty m_Alvos.
    if (!confirmar.empty() && m_fnConfirmacao(confirmar, this) != IDYES) {
        m_Alvos.clear();
        reject();
        return;
    }
    QDialog::accept();
}
