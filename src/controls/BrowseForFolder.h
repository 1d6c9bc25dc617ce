#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// A folder picker: a directory-only file dialog (not the desktop's own, so it behaves the same
// everywhere) with a title. SelectFolder shows it and keeps the chosen folder. The dialog can be
// replaced (tests answer it): the replacement gets the picker and returns true with the folder
// chosen, false for Cancel.
class CBrowseForFolder {
public:
    // Browser flags: file-system folders only; a status line.
    static constexpr unsigned ReturnOnlyFsDirs = 0x1;
    static constexpr unsigned StatusText = 0x4;

    using Escolha = std::function<bool(CBrowseForFolder& picker, QString& pasta)>;

    // titulo: a text id (below 1 leaves the title unset) or the text itself.
    CBrowseForFolder(QWidget* owner, int titulo);
    CBrowseForFolder(QWidget* owner, const QString& titulo);
    virtual ~CBrowseForFolder() = default;

    // These are ignored while the dialog shows.
    void SetOwner(QWidget* owner);
    void SetTitle(const QString& titulo);
    void SetFlags(unsigned flags);
    // The folder the dialog starts in (empty: its own choice).
    void SetRoot(const QString& raiz);

    const QString& GetTitle() const { return m_sTitulo; }
    unsigned GetFlags() const { return m_nFlags; }
    const QString& GetRoot() const { return m_sRaiz; }

    // True when a folder that exists in the file system was chosen.
    bool SelectFolder();
    QString GetSelectedFolder() const { return m_sPasta; }

    // While the dialog shows: the folder it points at and its status line.
    void SetSelection(const QString& pasta);
    void SetStatusText(const QString& texto);
    const QString& GetStatusText() const { return m_sEstado; }
    bool IsShowing() const { return m_pDialogo != nullptr; }

    // Null restores the file dialog.
    static void SetEscolha(Escolha escolha);
    // Texts of the title ids.
    static QString TituloDoId(int id);

protected:
    // The dialog has opened; the selection has changed.
    virtual void OnInit() {}
    virtual void OnSelChanged(const QString& pasta) { (void)pasta; }

private:
    QWidget* m_pOwner;
    QString m_sTitulo;
    QString m_sRaiz;
    unsigned m_nFlags = 0;
    QString m_sPasta;
    QString m_sEstado;
    QFileDialog* m_pDialogo = nullptr; // only while SelectFolder shows it
};
