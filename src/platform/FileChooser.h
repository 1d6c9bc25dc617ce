#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The save-as file dialog as the core asks for it. The UI installs one that shows a dialog on
// its own thread; tests install one that answers. Without one installed the answer is a
// cancel: a headless run has nobody to ask.
class CFileChooser {
public:
    virtual ~CFileChooser() = default;

    // Asks for the path of a file to write. `filtros` are "Description (*.ext)" texts, each with
    // its patterns in `padroes` ("*.ext;*.ext2"); `nome` is the proposed file name and
    // `extensao` the default extension. On a choice: true, with the path and the 1-based
    // position of the chosen filter. On a cancel: false.
    virtual bool EscolheFicheiroGravar(const QString& titulo, const QStringList& filtros,
                                       const QStringList& padroes, const QString& extensao,
                                       const QString& nome, QString& caminho, int& filtro) = 0;

    // Installs a chooser; null restores the default. Returns the previous one.
    static std::shared_ptr<CFileChooser> Install(std::shared_ptr<CFileChooser> chooser);
    static std::shared_ptr<CFileChooser> Current();
};
