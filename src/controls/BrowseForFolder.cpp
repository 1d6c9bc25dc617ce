/*
 * Shows a directory-only dialog, or calls the replacement set through SetEscolha, and accepts the
 * answer only if it is an existing folder. m_pDialogo is set just while the real dialog runs: it
 * locks the owner, title, flags and root setters and enables SetSelection and the status line. A
 * replacement runs without it, so those setters still work there.
 */
#include "controls/BrowseForFolder.h"

#include "framework/DialogoFicheiro.h"

#include <QFileInfo>

namespace {
CBrowseForFolder::Escolha& EscolhaPastaActual() {
    // One replacement shared by every picker; an empty function means the file dialog.
    static CBrowseForFolder::Escolha escolha;
    return escolha;
}
} // namespace

CBrowseForFolder::CBrowseForFolder(QWidget* owner, int titulo)
    : CBrowseForFolder(owner, titulo < 1 ? QString() : TituloDoId(titulo)) {}

CBrowseForFolder::CBrowseForFolder(QWidget* owner, const QString& titulo)
    : m_pOwner(owner), m_sTitulo(titulo) {}

QString CBrowseForFolder::TituloDoId(int id) {
    switch (id) {
    case 162:
        return QStringLiteral("Escolha a pasta onde quer colocar os ficheiros de exportação");
    default:
        return QString();
    }
}

void CBrowseForFolder::SetOwner(QWidget* owner) {
    if (!IsShowing())
        m_pOwner = owner;
}

void CBrowseForFolder::SetTitle(const QString& titulo) {
    if (!IsShowing())
        m_sTitulo = titulo;
}

void CBrowseForFolder::SetFlags(unsigned flags) {
    if (!IsShowing())
        m_nFlags = flags;
}

void CBrowseForFolder::SetRoot(const QString& raiz) {
    if (!IsShowing())
        m_sRaiz = raiz;
}

void CBrowseForFolder::SetSelection(const QString& pasta) {
    if (m_pDialogo && !pasta.isEmpty())
        m_pDialogo->setDirectory(pasta);
}

void CBrowseForFolder::SetStatusText(const QString& texto) {
    // The text is kept even when it cannot be shown; with the StatusText flag, the dialog's file
    // name label serves as the status line.
    m_sEstado = texto;
    if (m_pDialogo && (m_nFlags & StatusText))
        m_pDialogo->setLabelText(QFileDialog::FileName, texto);
}

bool CBrowseForFolder::SelectFolder() {
    QString escolhida;
    bool aceite = false;
    if (EscolhaPastaActual()) {
        aceite = EscolhaPastaActual()(*this, escolhida);
    } else {
        CDialogoFicheiro dialogo(m_pOwner, m_sTitulo, m_sRaiz);
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        // Set before OnInit, so that an override can already call SetSelection and SetStatusText.
        m_pDialogo = &dialogo;
        QObject::connect(&dialogo, &QFileDialog::currentChanged, &dialogo,
                         [this](const QString& pasta) { OnSelChanged(pasta); });
        OnInit();
        aceite = dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty();
        if (aceite)
            escolhida = dialogo.selectedFiles().constFirst();
        // The dialog is local to this block, so the pointer must not outlive it.
        m_pDialogo = nullptr;
    }
    if (!aceite)
        return false;
    // Cancel has returned by now and keeps the earlier folder; an accepted answer that is not a
    // folder leaves it empty.
    m_sPasta.clear();
    // Only a folder of the file system counts as a choice.
    if (escolhida.isEmpty() || !QFileInfo(escolhida).isDir())
        return false;
    m_sPasta = QFileInfo(escolhida).absoluteFilePath();
    return true;
}

void CBrowseForFolder::SetEscolha(Escolha escolha) {
    EscolhaPastaActual() = std::move(escolha);
}
