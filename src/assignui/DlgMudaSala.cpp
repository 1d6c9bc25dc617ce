/*
 * Lets the user choose one lesson of a timetable cell and a room for it, then hands the pair to
 * CMudaSala, which works out the run length, the rooms on offer and the change itself. The
 * constructor fills the lesson box and starts the chain: MudaAula loads the lesson's rooms,
 * MudaSalaEscolhida turns a chosen name into a room, and MostraSala shows that room's figures. The
 * choice is held in m_pAula and m_pSala, not in the boxes, and Executa reads it from there.
 */
#include "assignui/DlgMudaSala.h"

#include "assign/MudaSala.h"
#include "controls/BotoesDialogo.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TSala.h"
#include "model/TurmaHorario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* Numero(int id) {
    auto* l = ComId(new QLabel, id);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(50);
    return l;
}

} // namespace

TDlgMudaSala::TDlgMudaSala(TabHora* tab, CLink* link, TurmaHorario* turma, int dia, int hora, int& n,
                           QWidget* parent)
    : QDialog(parent), m_pTabHora(tab), m_pLink(link), m_pTurma(turma), m_nDia(dia), m_nHora(hora) {
    // n goes in as the length asked for and comes back as the length in force. The same value is
    // kept in m_nQuantas, so the rooms offered and the change made cover the same hours.
    n = CMudaSala::DuracaoBloco(turma, dia, hora, n);
    m_nQuantas = n;
    setWindowTitle(QStringLiteral("Alterar Sala"));

    auto* grelha = new QGridLayout;
    grelha->addWidget(new QLabel(QStringLiteral("Sigla")), 0, 1);
    grelha->addWidget(new QLabel(QStringLiteral("Alunos")), 0, 2);
    grelha->addWidget(new QLabel(QStringLiteral("Tipo Sala")), 0, 3);
    grelha->addWidget(new QLabel(QStringLiteral("Disciplina :")), 1, 0);
    grelha->addWidget(new QLabel(QStringLiteral("Sala :")), 2, 0);
    m_pAulas = ComId(new QComboBox, 102);
    m_pSalas = ComId(new QComboBox, 103);
    m_pAulas->setMinimumWidth(110);
    m_pSalas->setMinimumWidth(110);
    m_pAlunos = Numero(108);
    m_pTipoDisc = ComId(new QLabel, 109);
    m_pCapacidade = Numero(110);
    m_pTipoSala = ComId(new QLabel, 112);
    grelha->addWidget(m_pAulas, 1, 1);
    grelha->addWidget(m_pAlunos, 1, 2);
    grelha->addWidget(m_pTipoDisc, 1, 3);
    grelha->addWidget(m_pSalas, 2, 1);
    grelha->addWidget(m_pCapacidade, 2, 2);
    grelha->addWidget(m_pTipoSala, 2, 3);

    auto* executar = ComId(new QPushButton(QStringLiteral("&Executar")), 104);
    auto* apagar = ComId(new QPushButton(QStringLiteral("&Apagar")), 32844);
    auto* fechar = ComId(new QPushButton(QStringLiteral("&Fechar")), 32813);
    auto* cancelar = ComId(new QPushButton(QStringLiteral("&Cancelar")), 107);
    // Push buttons in a dialog take Return when focused unless autoDefault is off. With it off
    // here, Return goes to "Fechar" instead.
    for (QPushButton* b : {executar, apagar, cancelar})
        b->setAutoDefault(false);
    fechar->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {executar, apagar, fechar, cancelar})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grelha);
    layout->addLayout(botoes);

    connect(executar, &QPushButton::clicked, this, &TDlgMudaSala::Executa);
    connect(apagar, &QPushButton::clicked, this, &TDlgMudaSala::Apaga);
    // "Fechar" applies the choice before it closes, while "Executar" applies it and leaves the
    // dialog open. "Cancelar" just rejects: it does not take back what "Executar" has already
    // done.
    connect(fechar, &QPushButton::clicked, this, [this] {
        Executa();
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    const AulaList* aulas = turma ? turma->GetAulas(dia, hora) : nullptr;
    for (Aula* aula : aulas ? *aulas : AulaList()) {
        auto* aulaTurma = dynamic_cast<AulaTurma*>(aula);
        // A lesson without a DiscAtrib has no name to show and is left out. The pointer is stored
        // as void* made from an AulaTurma*, so MudaAula must cast it back to exactly that type.
        if (aulaTurma && aulaTurma->GetDiscAtrib())
            m_pAulas->addItem(aulaTurma->GetDiscAtrib()->GetSiglaDisciplina(),
                              QVariant::fromValue(static_cast<void*>(aulaTurma)));
    }
    // Connected after the fill, because the first item added becomes current and would already
    // call MudaAula. That is why it is called by hand below.
    connect(m_pAulas, &QComboBox::currentIndexChanged, this, &TDlgMudaSala::MudaAula);
    connect(m_pSalas, &QComboBox::currentIndexChanged, this, &TDlgMudaSala::MudaSalaEscolhida);
    if (m_pAulas->count() > 0)
        MudaAula();
}

void TDlgMudaSala::MudaAula() {
    // With no current item the data is an invalid QVariant, which gives a null lesson; the lines
    // below allow for it.
    auto* aula = static_cast<AulaTurma*>(m_pAulas->currentData().value<void*>());
    m_Salas = CMudaSala::SalasOferecidas(m_pTabHora, m_pLink, m_pTurma, aula, m_nDia, m_nHora, m_nQuantas);
    m_pAula = aula;
    m_pSala = aula ? aula->GetSala() : nullptr;
    {
        // Clearing and refilling the box moves its index. Unblocked, MudaSalaEscolhida would run
        // and replace the lesson's own room with the first one listed.
        const QSignalBlocker bloqueio(m_pSalas);
        QStringList siglas;
        // Rooms that share a name appear once: B2, A1, B2 gives A1, B2.
        for (const SalaHorario* s : m_Salas)
            if (!siglas.contains(s->GetNome()))
                siglas << s->GetNome();
        siglas.sort();
        m_pSalas->clear();
        m_pSalas->addItems(siglas);
        // A room that is not among those offered leaves the box blank, yet m_pSala still holds it
        // and Executa would pass it on.
        m_pSalas->setCurrentIndex(m_pSala ? m_pSalas->findText(m_pSala->GetNome()) : -1);
    }
    const DiscAtrib* disc = aula ? aula->GetDiscAtrib() : nullptr;
    m_pAlunos->setText(disc ? QString::number(disc->GetAlunos()) : QString());
    const TSala* tipo = CMudaSala::GetTipoSala(disc);
    m_pTipoDisc->setText(tipo ? tipo->GetSigla() : QString());
    MostraSala();
}

void TDlgMudaSala::MudaSalaEscolhida() {
    const QString sigla = m_pSalas->currentText();
    // The present room is kept when its name already matches, since another entry of m_Salas may
    // bear the same name. Otherwise the first entry with that name is taken.
    if (!m_pSala || m_pSala->GetNome() != sigla) {
        for (SalaHorario* s : m_Salas)
            if (s->GetNome() == sigla) {
                m_pSala = s;
                break;
            }
    }
    MostraSala();
}

void TDlgMudaSala::MostraSala() {
    const Sala* sala = m_pSala ? m_pSala->GetSala() : nullptr;
    m_pCapacidade->setText(sala ? QString::number(sala->GetCapacidade()) : QString());
    m_pTipoSala->setText(sala && sala->GetTipo() ? sala->GetTipo()->GetSigla() : QString());
}

// Clears the choice and nothing more: the lesson changes when Executa next runs and passes the
// null room. The blocker keeps MudaSalaEscolhida from looking up the empty name.
void TDlgMudaSala::Apaga() {
    m_pSala = nullptr;
    {
        const QSignalBlocker bloqueio(m_pSalas);
        m_pSalas->setCurrentIndex(-1);
    }
    MostraSala();
}

void TDlgMudaSala::Executa() {
    if (m_pAula)
        CMudaSala::Executa(m_pTabHora, m_pTurma, m_pAula, m_pSala, m_nDia, m_nHora, m_nQuantas);
}
