#pragma once

#include <functional>

class QPrinter;
class QWidget;

// How a window asks for the printer before it prints: the print dialog, unless replaced (tests
// answer with a PDF file). True to print.
class CImpressora {
public:
    using Pedido = std::function<bool(QPrinter* printer, int ultimaPagina)>;

    static bool Pede(QPrinter* printer, int ultimaPagina, QWidget* parent);
    // Null restores the print dialog.
    static void SetPedido(Pedido pedido);
};
