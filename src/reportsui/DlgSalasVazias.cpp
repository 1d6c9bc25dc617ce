/*
 * Asks for a day and a span of hours and writes them, as positions from 1, through pointers given
 * by the caller. The constructor fills three editable boxes with the term's names; OnOK turns each
 * box into a position with Posicao, refuses unknown texts, puts the hours in order and only then
 * writes the results. Cancelling writes nothing.
 */
#include "reportsui/DlgSalasVazias.h"

#include "model/Epoca.h"
#include "platform/MessageHandler.h"
#include "reports/CSalasVaziasView.h"
#include "store/TabHora.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QComboBox* Caixa(QWidget* parent, int id, const QStringList& itens) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::number(id));
    c->setEditable(true);
    // Keeps a typed text from being added to the list when Enter is pressed, where it would then
    // count as a valid choice.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(itens);
    c->setCurrentIndex(itens.isEmpty() ? -1 : 0);
    return c;
}

// One loop serves days and hours, with the name getter passed as a member pointer. Numbering
// starts at 1, so list index 0 holds the name of number 1; a null term gives no names.
QStringList Nomes(int numero, QString (TEpoca::*nome)(int) const, const TEpoca* epoca) {
    QStringList nomes;
    for (int i = 1; epoca && i <= numero; ++i)
        nomes << (epoca->*nome)(i);
    return nomes;
}

int Posicao(const QComboBox* caixa) {
    QStringList itens;
    for (int i = 0; i < caixa->count(); ++i)
        itens << caixa->itemText(i);
    return CSalasVaziasView::Posicao(itens, caixa->currentText(), caixa->currentIndex());
}

} // namespace

// The pointers are kept and written in OnOK, so their targets must live until the dialog ends.
CDlgSalasVazias::CDlgSalasVazias(QWidget* parent, TabHora* tab, int* dia, int* primeiraHora, int* ultimaHora)
    : QDialog(parent), m_pEpoca(tab ? tab->GetEpoca() : nullptr), m_pDia(dia), m_pPrimeira_(primeiraHora),
      m_pUltima_(ultimaHora) {
    setWindowTitle(QStringLiteral("Salas vazias durante:"));
    const int dias = m_pEpoca ? m_pEpoca->GetNumero_Dias() : 0;
    const int horas = m_pEpoca ? m_pEpoca->GetNumero_Horas() : 0;
    m_pDias = Caixa(this, 1007, Nomes(dias, &TEpoca::GetNomeDia, m_pEpoca));
    const QStringList nomesHoras = Nomes(horas, &TEpoca::GetNomeHora, m_pEpoca);
    m_pPrimeira = Caixa(this, 1008, nomesHoras);
    m_pUltima = Caixa(this, 1009, nomesHoras);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Dia:"), m_pDias);
    campos->addRow(QStringLiteral("Hora &Inicial:"), m_pPrimeira);
    campos->addRow(QStringLiteral("Hora &Final:"), m_pUltima);
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &CDlgSalasVazias::OnOK);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(botoes);
    if (parent)
        move(parent->geometry().center() - rect().center());
}

void CDlgSalasVazias::OnOK() {
    const int dia = Posicao(m_pDias);
    int primeira = Posicao(m_pPrimeira);
    int ultima = Posicao(m_pUltima);
    // A typed text that names no item would list the rooms of no span: the choice is asked again.
    for (auto [valor, caixa] : {std::pair{dia, m_pDias}, {primeira, m_pPrimeira}, {ultima, m_pUltima}}) {
        // Position 0 means the text matches no item. All three are checked before any result is
        // written, so a refused choice leaves the caller's values unchanged.
        if (valor == 0) {
            ShowMessageBox(QStringLiteral("\"%1\" não existe na lista. Escolha um dos valores da lista.")
                               .arg(caixa->currentText()),
                           QString(), MB_ICONWARNING);
            caixa->setFocus();
            return;
        }
    }
    // A span entered backwards is accepted: from 6 to 3 becomes 3 to 6.
    if (ultima < primeira)
        std::swap(primeira, ultima);
    // A null pointer means that this result is not stored.
    if (m_pDia)
        *m_pDia = dia;
    if (m_pPrimeira_)
        *m_pPrimeira_ = primeira;
    if (m_pUltima_)
        *m_pUltima_ = ultima;
    done(IDOK);
}
