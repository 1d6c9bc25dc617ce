#include "controls/Impressora.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {
CImpressora::Pedido& PedidoActual() {
    static CImpressora::Pedido pedido;
    return pedido;
}
} // namespace

bool CImpressora::Pede(QPrinter* printer, int ultimaPagina, QWidget* parent) {
    if (PedidoActual())
        return PedidoActual()(printer, ultimaPagina);
    printer->setFromTo(1, ultimaPagina);
    QPrintDialog dialogo(printer, parent);
    dialogo.setMinMax(1, ultimaPagina);
    return dialogo.exec() == QDialog::Accepted;
}

void CImpressora::SetPedido(Pedido pedido) {
    PedidoActual() = std::move(pedido);
}
