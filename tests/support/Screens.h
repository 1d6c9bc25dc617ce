#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Screenshots of the windows under test, written to the build tree's screens folder.
inline QString ScreensDir() {
#ifdef ORVO_SCREENS_DIR
    const QString dir = QStringLiteral(ORVO_SCREENS_DIR);
#else
    const QString dir = QDir::current().filePath(QStringLiteral("screens"));
#endif
    QDir().mkpath(dir);
    return dir;
}

// Saves the widget as <name>.png; true when written.
inline bool SaveScreen(QWidget* widget, const QString& name) {
    if (!widget)
        return false;
    const QPixmap pixmap = widget->grab();
    return !pixmap.isNull() && pixmap.save(QDir(ScreensDir()).filePath(name + QStringLiteral(".png")));
}
