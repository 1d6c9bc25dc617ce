#pragma once

#include <QPrintPreviewDialog>

// The print preview of the program. Qt's preview prints through a print dialog of its own, which
// opens the output file before it asks anything; this one prints through the program's
// (CImpressora), so that a file of the open database is refused before anything opens it.
class CPrevisaoImpressao : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit CPrevisaoImpressao(QPrinter* printer, QWidget* parent = nullptr);

    // What the preview's print button does: asks for the printer, prints and closes the preview.
    void Imprime();
};
