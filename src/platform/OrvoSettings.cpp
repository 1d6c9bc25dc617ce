/*
 * Reads and writes the program's settings in two INI scopes and derives its folders from them.
 * Each accessor opens a QSettings for a single call, and a written value is saved at the latest
 * when that object is destroyed. Value prefers the user scope, while the folder methods ask the
 * system scope first and then fall back. SetConfigRoot must run before the accessors it is meant
 * to redirect.
 */
#include "OrvoSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char* kOrganisation = "Zelt";
QString applicationName() {
    return QStringLiteral("ORVO/%1").arg(COrvoSettings::MajorVersion);
}

QSettings openScope(QSettings::Scope scope) {
    return QSettings(QSettings::IniFormat, scope, QString::fromLatin1(kOrganisation), applicationName());
}

} // namespace

// "/data//" becomes "/data", and "/" alone becomes empty, which the folder methods then treat as
// not set.
QString COrvoSettings::StripTrailingSeparators(QString path) {
    while (!path.isEmpty() && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

QVariant COrvoSettings::SystemValue(const QString& name, const QVariant& fallback) {
    QSettings s = openScope(QSettings::SystemScope);
    return s.value(name, fallback);
}

QVariant COrvoSettings::UserValue(const QString& name, const QVariant& fallback) {
    QSettings s = openScope(QSettings::UserScope);
    // QSettings would otherwise search the system scope for a missing key, and Value could not
    // tell a user's choice from an install value.
    s.setFallbacksEnabled(false);
    return s.value(name, fallback);
}

void COrvoSettings::SetUserValue(const QString& name, const QVariant& value) {
    QSettings s = openScope(QSettings::UserScope);
    s.setValue(name, value);
}

void COrvoSettings::SetSystemValue(const QString& name, const QVariant& value) {
    QSettings s = openScope(QSettings::SystemScope);
    s.setValue(name, value);
}

QVariant COrvoSettings::Value(const QString& name, const QVariant& fallback) {
    QVariant v = UserValue(name);
    // UserValue was called without a fallback, so an invalid variant means that the user scope
    // lacks the key.
    if (v.isValid())
        return v;
    return SystemValue(name, fallback);
}

void COrvoSettings::RemoveUserGroup(const QString& group) {
    QSettings s = openScope(QSettings::UserScope);
    // Removes the key of that name and everything below it; an empty name would clear the whole
    // user scope.
    s.remove(group);
}

QString COrvoSettings::DataFolder() {
    QString dir = StripTrailingSeparators(SystemValue(QStringLiteral("OrvoDir")).toString());
    if (!dir.isEmpty())
        return dir;
    // Without HOME the platform would fall back to the root folder ("/.local/share"): a folder
    // nobody chose. Only an existing home folder gives the per-user data folder.
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home) || !QFileInfo(home).isDir())
        return QString();
    // The generic location carries no application name, so the suffix below fixes the folder
    // whatever names QCoreApplication was given.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return QString();
    return base + QStringLiteral("/Zelt/ORVO");
}

QString COrvoSettings::NoDataFolderText() {
    return QStringLiteral("Não há pasta de dados: defina OrvoDir em /etc/xdg/Zelt/ORVO/%1.ini ou a "
                          "variável HOME com a pasta do utilizador.")
        .arg(MajorVersion);
}

QString COrvoSettings::AppFolder() {
    QString dir = StripTrailingSeparators(SystemValue(QStringLiteral("AppDir")).toString());
    if (dir.isEmpty())
        dir = StripTrailingSeparators(SystemValue(QStringLiteral("OrvoDir")).toString());
    // OrvoDir is empty by now, so DataFolder can only answer with the per-user folder, or with
    // nothing.
    if (dir.isEmpty())
        dir = DataFolder();
    return dir;
}

QString COrvoSettings::DemoProgram() {
    const QString nome = QStringLiteral("orvo-demo");
    // applicationDirPath needs an application object to work from.
    if (!QCoreApplication::instance())
        return nome;
    const QDir pasta(QCoreApplication::applicationDirPath());
    for (const QString& candidato :
         {pasta.filePath(nome), pasta.filePath(QStringLiteral("../tools/") + nome)}) {
        const QFileInfo programa(candidato);
        // The canonical path resolves links and the ".." of the second candidate.
        if (programa.isFile() && programa.isExecutable())
            return programa.canonicalFilePath();
    }
    return nome;
}

// With "/tmp/t", the user file becomes /tmp/t/user/Zelt/ORVO/18.ini. QSettings objects that
// already exist keep their old paths.
void COrvoSettings::SetConfigRoot(const QString& folder) {
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder + QStringLiteral("/system"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder + QStringLiteral("/user"));
}
