/*
 * Lays out the record-number fields and an empty data group that subclasses fill with
 * AdicionaTexto(), AdicionaCombo() and AdicionaEpocas(). Each added field is recorded in m_Campos
 * together with the caller's text it belongs to, and accept() walks that vector to hand the texts
 * back. The caller's strings are held by pointer, so they must outlive the dialog's use.
 */
#include "pickers/DlgSelec.h"

#include "controls/BotoesDialogo.h"
#include "controls/FMEdit.h"
#include "model/Epoca.h"
#include "store/TabHora.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TDlgSelec::TDlgSelec(QWidget* parent, const QString& titulo, QString* inicial, QString* final_, bool lista)
    : QDialog(parent), m_pTextoInicial(inicial), m_pTextoFinal(final_), m_bLista(lista),
      m_pUltimoTab(nullptr) {
    setWindowTitle(QStringLiteral("Condições de Selecção"));
    auto* exterior = new QGroupBox(titulo, this);
    auto* registo = new QGroupBox(QStringLiteral("Registo"), exterior);
    m_pInicial = new FMEdit(registo);
    m_pInicial->setObjectName(QStringLiteral("1001"));
    m_pFinal = new FMEdit(registo);
    m_pFinal->setObjectName(QStringLiteral("1002"));
    for (FMEdit* numero : {m_pInicial, m_pFinal})
        numero->SetValidChars(QStringLiteral("0123456789"));
    auto* lInicial = new QLabel(QStringLiteral("&Inicial:"), registo);
    lInicial->setBuddy(m_pInicial);
    m_pFinalLabel = new QLabel(QStringLiteral("&Final:"), registo);
    m_pFinalLabel->setObjectName(QStringLiteral("1012"));
    m_pFinalLabel->setBuddy(m_pFinal);
    // The final number counts in list mode only.
    m_pFinal->setEnabled(lista);
    m_pFinalLabel->setEnabled(lista);
    // The Tab chain of the data fields starts here; EncadeiaTab() moves this on with each field.
    m_pUltimoTab = m_pFinal;
    auto* gr = new QGridLayout(registo);
    gr->addWidget(lInicial, 0, 0);
    gr->addWidget(m_pInicial, 0, 1);
    gr->addWidget(m_pFinalLabel, 0, 2);
    gr->addWidget(m_pFinal, 0, 3);

    m_pDados = new QGroupBox(QStringLiteral("Dados"), exterior);
    m_pGrelhaDados = new QGridLayout(m_pDados);
    m_pGrelhaDados->setColumnStretch(1, 1);

    auto* ve = new QVBoxLayout(exterior);
    ve->addWidget(registo);
    ve->addWidget(m_pDados);

    QDialogButtonBox* botoes = OkCancelar(this);

    auto* v = new QVBoxLayout(this);
    v->addWidget(exterior);
    v->addWidget(botoes);
}

FMEdit* TDlgSelec::AdicionaTexto(int id, const QString& label, QString* resultado) {
    auto* edit = new FMEdit(m_pDados);
    edit->setObjectName(QString::number(id));
    auto* l = new QLabel(label, m_pDados);
    l->setBuddy(edit);
    // The count before the push_back is the field's grid row: the first field gets row 0, the
    // second row 1. The two Adiciona functions share this numbering, so each field must be
    // recorded in m_Campos.
    const int linha = static_cast<int>(m_Campos.size());
    m_pGrelhaDados->addWidget(l, linha, 0);
    m_pGrelhaDados->addWidget(edit, linha, 1);
    m_Campos.push_back({edit, resultado, false});
    EncadeiaTab(edit);
    return edit;
}

QComboBox* TDlgSelec::AdicionaCombo(int id, const QString& label, int labelId, QString* resultado,
                                    bool soLista) {
    auto* combo = new QComboBox(m_pDados);
    combo->setObjectName(QString::number(id));
    auto* l = new QLabel(label, m_pDados);
    l->setObjectName(QString::number(labelId));
    l->setBuddy(combo);
    const int linha = static_cast<int>(m_Campos.size());
    m_pGrelhaDados->addWidget(l, linha, 0);
    m_pGrelhaDados->addWidget(combo, linha, 1);
    // Outside list mode a list-only field stays visible but greyed, and accept() skips it by the
    // same condition.
    if (soLista && !m_bLista) {
        combo->setEnabled(false);
        l->setEnabled(false);
    }
    m_Campos.push_back({combo, resultado, soLista});
    EncadeiaTab(combo);
    return combo;
}

void TDlgSelec::EncadeiaTab(QWidget* campo) {
    // "Inicial:", "Final:", each field in the order added, then OK and Cancelar.
    setTabOrder(m_pUltimoTab, campo);
    m_pUltimoTab = campo;
}

void TDlgSelec::AdicionaEpocas(TabHora* tabHora, QString* resultado) {
    QComboBox* combo = AdicionaCombo(1007, QStringLiteral("É&poca:"), 1013, resultado, true);
    // Filled after AdicionaCombo() has placed it; in search mode it stays empty as well as
    // disabled.
    if (m_bLista && tabHora)
        for (const auto& e : tabHora->GetEpocas())
            if (e && !e->IsSemana())
                combo->addItem(e->GetSigla());
    // Clears the choice Qt makes with the first item, so that an untouched list gives an empty
    // text, not the first term.
    combo->setCurrentIndex(-1);
}

// Copies the fields to the caller before closing. A null result pointer means that the caller does
// not want that text.
void TDlgSelec::accept() {
    if (m_pTextoInicial)
        *m_pTextoInicial = m_pInicial->text();
    // In search mode the caller's final number keeps the value it had.
    if (m_bLista && m_pTextoFinal)
        *m_pTextoFinal = m_pFinal->text();
    for (const Campo& c : m_Campos) {
        // A skipped field leaves the caller's text untouched, whereas a list read without a choice
        // overwrites it with an empty text.
        if (!c.resultado || (c.soLista && !m_bLista))
            continue;
        if (auto* edit = qobject_cast<FMEdit*>(c.control))
            *c.resultado = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(c.control))
            *c.resultado = combo->currentIndex() >= 0 ? combo->currentText() : QString();
    }
    QDialog::accept();
}
