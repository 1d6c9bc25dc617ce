#include "controls/PrevisaoImpressao.h"

#include "controls/Impressora.h"
#include "platform/TrcLogger.h"

#include <QAction>
#include <QPrintPreviewWidget>

#include <algorithm>

CPrevisaoImpressao::CPrevisaoImpressao(QPrinter* printer, QWidget* parent)
    : QPrintPreviewDialog(printer, parent) {
    // The print button's action is the one tied to Qt's own print slot: it is tied to Imprime
    // instead. Without it (a Qt of another make) Qt's dialog prints, guarded all the same
    // (CImpressora::Guarda, on every print dialog of the program).
    bool ligada = false;
    for (QAction* accao : findChildren<QAction*>()) {
        if (QObject::disconnect(accao, SIGNAL(triggered(bool)), this, SLOT(_q_print()))) {
            connect(accao, &QAction::triggered, this, &CPrevisaoImpressao::Imprime);
            ligada = true;
        }
    }
    if (!ligada)
        CTrcLogger::Log(2, "CPrevisaoImpressao: botão de impressão desconhecido");
}

void CPrevisaoImpressao::Imprime() {
    auto* previsao = findChild<QPrintPreviewWidget*>();
    if (!previsao)
        return;
    if (!CImpressora::Pede(printer(), std::max(1, previsao->pageCount()), this))
        return;
    previsao->print();
    accept();
}
