#pragma once

#include "controls/BotoesDialogo.h"
#include "controls/FMEdit.h"
#include "optim/search/AlgoritmoParam.h"
#include "platform/MessageHandler.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

// Builders shared by the algorithm parameter dialogs. Every control is named by its number.
namespace CamposParametros {

// "OK" (1) and "Cancelar" (2), ending the dialog through its accept and reject.
using ::OkCancelar;

inline const QString& Digitos() {
    static const QString d = QStringLiteral("0123456789");
    return d;
}

// A digits box of at most 'comprimento' characters (0: no limit).
inline FMEdit* Numero(QWidget* pai, int id, int comprimento = 0) {
    auto* e = new FMEdit(pai);
    e->setObjectName(QString::number(id));
    e->SetValidChars(Digitos());
    if (comprimento > 0)
        e->SetComprimento(comprimento);
    return e;
}

// The decimal point of the user's locale; reported once when the system gives none.
inline QString SeparadorDecimal() {
    const QString ponto = QLocale().decimalPoint();
    if (ponto.isEmpty())
        ShowErrorBox(QStringLiteral("Não existe caracter definido como separador da parte decimal."),
                     QString(), QString());
    return ponto;
}

// A box of digits and the decimal point.
inline FMEdit* Decimal(QWidget* pai, int id, int comprimento, const QString& ponto) {
    FMEdit* e = Numero(pai, id, comprimento);
    e->SetValidChars(Digitos() + ponto);
    return e;
}

inline double LeDecimal(const QString& texto) {
    bool ok = false;
    const double v = QLocale().toDouble(texto.trimmed(), &ok);
    return ok ? v : 0.0;
}

inline QString EscreveDecimal(double valor, int casas) {
    return QLocale().toString(valor, 'f', casas);
}

inline QCheckBox* Caixa(QWidget* pai, int id, const QString& texto, bool marcada = false) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QString::number(id));
    c->setChecked(marcada);
    return c;
}

// A list of procedure names: the given table indices, or all 15.
inline QListWidget* Lista(QWidget* pai, int id, bool multipla) {
    auto* l = new QListWidget(pai);
    l->setObjectName(QString::number(id));
    l->setSelectionMode(multipla ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    l->setMinimumHeight(110);
    return l;
}

inline void Preenche(QListWidget* lista, const std::vector<int>& indices = {}) {
    lista->clear();
    if (indices.empty()) {
        for (int i = 0; i < CAlgoritmoParam::NumProcedimentos; ++i)
            lista->addItem(CAlgoritmoParam::GetNomeProcedimento(i));
    } else {
        for (int i : indices)
            lista->addItem(CAlgoritmoParam::GetNomeProcedimento(i));
    }
}

// The selected rows in ascending order.
inline std::vector<int> Seleccionadas(const QListWidget* lista) {
    std::vector<int> linhas;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->isSelected())
            linhas.push_back(i);
    return linhas;
}

inline int Seleccionada(const QListWidget* lista) {
    const std::vector<int> s = Seleccionadas(lista);
    return s.empty() ? -1 : s.front();
}

inline void Esvazia(QLineEdit* e) {
    e->clear();
    e->setEnabled(false);
}

// The series boxes of a dialog: "without improvement" open only with more than one procedure
// chosen, "same initial solution" only with a number of runs.
inline void LigaSerie(QObject* dono, QListWidget* lista, QLineEdit* semMelhoria, QLineEdit* execucoes,
                      QCheckBox* mesma) {
    QObject::connect(lista, &QListWidget::itemSelectionChanged, dono, [lista, semMelhoria] {
        if (Seleccionadas(lista).size() > 1)
            semMelhoria->setEnabled(true);
        else
            Esvazia(semMelhoria);
    });
    QObject::connect(execucoes, &QLineEdit::textChanged, dono, [mesma](const QString& t) {
        if (t.isEmpty())
            mesma->setChecked(false);
        mesma->setEnabled(!t.isEmpty());
    });
}

// A long dialog in two columns of rows side by side, over its buttons, so that it fits a screen
// of 768 pixels: each column keeps its rows at the top.
inline void DuasColunas(QWidget* dialogo, QGridLayout* esquerda, QGridLayout* direita,
                        QDialogButtonBox* botoes) {
    for (QGridLayout* g : {esquerda, direita})
        g->setRowStretch(g->rowCount(), 1);
    auto* colunas = new QHBoxLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addSpacing(16);
    colunas->addLayout(direita, 1);
    auto* tudo = new QVBoxLayout(dialogo);
    tudo->addLayout(colunas);
    tudo->addWidget(botoes);
}

} // namespace CamposParametros
