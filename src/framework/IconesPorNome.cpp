#include "framework/IconesPorNome.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {

// The type that the name gives (its extension), never the content.
QMimeType TipoDoNome(const QFileInfo& ficheiro) {
    return QMimeDatabase().mimeTypeForFile(ficheiro, QMimeDatabase::MatchExtension);
}

} // namespace

QIcon CIconesPorNome::icon(const QFileInfo& ficheiro) const {
    if (ficheiro.isRoot())
        return icon(Drive);
    if (ficheiro.isDir())
        return icon(Folder);
    const QMimeType tipo = TipoDoNome(ficheiro);
    return QIcon::fromTheme(tipo.iconName(), QIcon::fromTheme(tipo.genericIconName(), icon(File)));
}

QString CIconesPorNome::type(const QFileInfo& ficheiro) const {
    // Folders, drives and links say what they are without reading anything.
    if (!ficheiro.isFile())
        return QFileIconProvider::type(ficheiro);
    const QMimeType tipo = TipoDoNome(ficheiro);
    return tipo.comment().isEmpty() ? tipo.name() : tipo.comment();
}
