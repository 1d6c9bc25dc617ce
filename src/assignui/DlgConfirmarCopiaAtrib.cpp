/*
 * Asks whether existing assignments may be replaced, showing them as a tree of classes, their
 * subjects and the teachers of each. Everything is built in the constructor, and the answer is the
 * dialog's result code: IDYES or IDNO from the buttons. Escape or closing the window gives
 * QDialog::Rejected instead, so the caller should go ahead only on IDYES.
 */
#include "assignui/DlgConfirmarCopiaAtrib.h"

#include "controls/ImagensLista.h"
#include "controls/TreeCtrlEx.h"
#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Positions in the image list set in the constructor; keep both in the same order.
enum { ImgCopiaTurma = 0, ImgCopiaDisciplina = 1, ImgCopiaDocente = 2 };

} // namespace

CDlgConfirmarCopiaAtrib::CDlgConfirmarCopiaAtrib(const std::vector<TurmaHorario*>& turmas, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Confirmar Cópia de Atribuições"));
    m_pArvore = new CTreeCtrlEx;
    m_pArvore->setObjectName(QStringLiteral("1049"));
    m_pArvore->setHeaderHidden(true);
    m_pArvore->setMinimumSize(260, 220);
    m_pArvore->SetImageList(
        {CImagensLista::Imagem(415), CImagensLista::Imagem(215), CImagensLista::Imagem(282)});

    // Repainting is off while the tree is filled, and must be turned on again afterwards.
    m_pArvore->setUpdatesEnabled(false);
    for (const TurmaHorario* turma : turmas) {
        if (!turma)
            continue;
        auto* itemTurma = new QTreeWidgetItem(m_pArvore, {turma->GetNome()});
        m_pArvore->SetItemImage(itemTurma, ImgCopiaTurma);
        for (const DiscAtrib* disc : turma->GetDiscAtribs()) {
            auto* itemDisc = new QTreeWidgetItem(itemTurma, {disc->GetDescricao()});
            m_pArvore->SetItemImage(itemDisc, ImgCopiaDisciplina);
            for (const ProfessorHorario* p : disc->GetProfessores())
                m_pArvore->SetItemImage(new QTreeWidgetItem(itemDisc, {p->GetNome()}), ImgCopiaDocente);
            // Each level is sorted once its items are all in: teachers here, then the subjects of
            // the class, and the classes last.
            m_pArvore->SortChildren(itemDisc);
        }
        m_pArvore->SortChildren(itemTurma);
    }
    m_pArvore->SortChildren(nullptr);
    m_pArvore->setUpdatesEnabled(true);

    auto* sim = new QPushButton(QStringLiteral("Sim"));
    sim->setObjectName(QString::number(IDYES));
    sim->setDefault(true);
    auto* nao = new QPushButton(QStringLiteral("Não"));
    nao->setObjectName(QString::number(IDNO));
    // Without auto-default this button does not become the default when it gets the focus, so
    // Enter stays with "Sim".
    nao->setAutoDefault(false);
    connect(sim, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(nao, &QPushButton::clicked, this, [this] { done(IDNO); });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(sim);
    botoes->addWidget(nao);

    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(new QLabel(QStringLiteral("As seguintes turmas já têm atribuições realizadas:")));
    tudo->addWidget(m_pArvore, 1);
    tudo->addWidget(new QLabel(QStringLiteral("Deseja substitui-las?")));
    tudo->addLayout(botoes);
}
