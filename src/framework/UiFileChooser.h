#pragma once

#include "platform/FileChooser.h"

// The save-as dialog of the desktop application, over the active window on the UI thread; a
// call from another thread waits for the UI thread to show it. The default extension follows
// the chosen filter, and an existing file is confirmed before it is chosen.
class CUiFileChooser : public CFileChooser {
public:
    bool EscolheFicheiroGravar(const QString& titulo, const QStringList& filtros, const QStringList& padroes,
                               const QString& extensao, const QString& nome, QString& caminho,
                               int& filtro) override;

    // The dialog's name filters: each description with the patterns of `padroes` in place of
    // its own, space-separated as the dialog reads them ("Página HTML (*.html *.htm)").
    static QStringList FiltrosDoDialogo(const QStringList& filtros, const QStringList& padroes);
};
