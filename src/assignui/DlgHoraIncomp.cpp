/*
 * Asks whether to go on although a teacher's timetable is incompatible, and can unfold a list of
 * the clashes. The rows come from CHoraIncomp::Linhas and are all filled in by the constructor, so
 * the details button merely makes the hidden list visible. The answer travels as the dialog's
 * result code, from done through exec to the caller of Pergunta.
 */
#include "assignui/DlgHoraIncomp.h"

#include "assign/HoraIncomp.h"
#include "controls/BotoesDialogo.h"
#include "controls/ListCtrlEx.h"
#include "model/Epoca.h"
#include "model/TemHorario.h"
#include "platform/MessageHandler.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The teacher and the term may be null as far as this constructor uses them itself: the name is
// then empty and the columns are not fitted to the term.
CDlgHoraIncomp::CDlgHoraIncomp(const TEpoca* epoca, TemHorario* professor, DiscAtrib* disc, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Horários Incompativeis"));
    auto* icone = new QLabel;
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* nome = ComId(new QLabel(professor ? professor->GetNome() : QString()), 1087);
    QFont negrito = nome->font();
    negrito.setBold(true);
    nome->setFont(negrito);
    auto* texto = new QGridLayout;
    texto->addWidget(ComId(new QLabel(QStringLiteral("Docente: ")), 1085), 0, 0);
    texto->addWidget(nome, 0, 1);
    texto->addWidget(ComId(new QLabel(QStringLiteral("Possui horário incompatível. Quer continuar ?")), 1086),
                     1, 0, 1, 2);
    texto->setColumnStretch(1, 1);

    auto* sim = ComId(new QPushButton(QStringLiteral("&Sim")), IDYES);
    auto* nao = ComId(new QPushButton(QStringLiteral("&Não")), IDNO);
    m_pDetalhes = ComId(new QPushButton(QStringLiteral("&Detalhes >>")), 8);
    sim->setDefault(true);
    // Only "Sim" can be the default button, so Enter answers yes even while another button has the
    // focus.
    nao->setAutoDefault(false);
    m_pDetalhes->setAutoDefault(false);
    // The answer is given with done and not accept, so that the result is IDYES or IDNO. Closing
    // the window or pressing Escape gives QDialog::Rejected, which is 0 and neither of them.
    connect(sim, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(nao, &QPushButton::clicked, this, [this] { done(IDNO); });
    connect(m_pDetalhes, &QPushButton::clicked, this, &CDlgHoraIncomp::MostraDetalhes);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(sim);
    botoes->addWidget(nao);
    botoes->addWidget(m_pDetalhes);

    m_pLista = ComId(new CListCtrlEx, 1043);
    m_pLista->AddColumn(QStringLiteral("Dia"));
    m_pLista->AddColumn(QStringLiteral("Hora"));
    m_pLista->AddColumn(QStringLiteral("Incompatibilidade"));
    // Every day of the term named whole: a cut name reads as another day ("Se..." for "Segunda-feira"
    // and "Sexta-feira" alike).
    if (epoca)
        m_pLista->AlargaColuna(0, epoca->GetNomesDias());
    // The first hour's name stands for all of them when the column is sized, with the width of
    // three more letters and 3 pixels to spare. Without a term only that spare width is left.
    const QString primeira = epoca ? epoca->GetNomeHora(1) : QString();
    m_pLista->setColumnWidth(1,
                             m_pLista->fontMetrics().horizontalAdvance(primeira + QStringLiteral("XXX")) + 3);
    m_pLista->header()->setStretchLastSection(true);
    m_pLista->header()->show();
    m_pLista->setMinimumSize(360, 140);
    for (const CHoraIncomp::SLinha& l : CHoraIncomp::Linhas(epoca, professor, disc)) {
        const int linha = m_pLista->GetItemCount();
        m_pLista->SetCellText(linha, 0, l.dia);
        m_pLista->SetCellText(linha, 1, l.hora);
        m_pLista->SetCellText(linha, 2, l.incompatibilidade);
    }
    // Hidden explicitly, so that it stays so when the dialog is shown and takes no room in the
    // layout.
    m_pLista->hide();

    auto* cima = new QHBoxLayout;
    cima->addWidget(icone, 0, Qt::AlignTop);
    cima->addLayout(texto, 1);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(cima);
    tudo->addLayout(botoes);
    tudo->addWidget(m_pLista, 1);
    // The dialog keeps to the size its layout asks for: it grows by itself when the list appears,
    // and the user cannot resize it.
    tudo->setSizeConstraint(QLayout::SetFixedSize);
}

// This goes one way: the button disappears with its first use, and the list stays open until the
// dialog closes.
void CDlgHoraIncomp::MostraDetalhes() {
    m_pLista->show();
    m_pDetalhes->hide();
}

// Blocks until there is an answer. Callers should compare the result with IDYES, since a closed
// dialog returns 0 and not IDNO.
int CDlgHoraIncomp::Pergunta(const TEpoca* epoca, TemHorario* professor, DiscAtrib* disc, QWidget* parent) {
    CDlgHoraIncomp dlg(epoca, professor, disc, parent);
    return dlg.exec();
}
