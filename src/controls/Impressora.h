#pragma once

#include <QString>

#include <functional>

class QPrintDialog;
class QPrinter;
class QWidget;

// How a window asks for the printer before it prints: the print dialog, unless replaced (tests
// answer with a PDF file). Every print, from a window or from a print preview, asks here. A
// printer's output file is never one of an open database's files (CBasesAbertas): the dialog
// refuses it before Qt's own checks open it, and an answer that names one is refused too.
class CImpressora {
public:
    using Pedido = std::function<bool(QPrinter* printer, int ultimaPagina)>;

    // True to print (nothing refused).
    static bool Pede(QPrinter* printer, int ultimaPagina, QWidget* parent);
    // Null restores the print dialog.
    static void SetPedido(Pedido pedido);
    // Whether the output file named so (as typed in the dialog) leads to a file of an open
    // database: the refusal is shown.
    static bool Recusa(const QString& ficheiro);
    // Qt's print dialog checks the output file by opening it for writing, before it asks
    // anything, and closes it again; the close releases every lock SQLite holds on that file. So
    // the program takes the dialog's "Imprimir" first: a file of an open database is refused
    // there (Recusa) and the dialog stays open for another file; any other file goes on to Qt's
    // own checks. The list that completes the file's name takes types from names alone
    // (CDialogoFicheiro::ProtegeListas). A dialog of another make than the one known here loses
    // its output to a file rather than go unchecked. Once per dialog, before it is shown; every
    // print dialog of the program gets it (CDialogoFicheiro::ProtegeDialogosDoQt).
    static void Guarda(QPrintDialog* dialogo);
};
