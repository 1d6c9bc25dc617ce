#pragma once

#include <QString>
#include <QVariant>

// Settings in place of the registry: a system scope (the install values such as
// OrvoDir and AppDir, read only by the program) and a user scope (window state
// and options). Both are INI files of organisation "Zelt", application "ORVO/18":
// /etc/xdg/Zelt/ORVO/18.ini and ~/.config/Zelt/ORVO/18.ini on Linux.
class COrvoSettings {
public:
    static constexpr int MajorVersion = 18;

    static QVariant SystemValue(const QString& name, const QVariant& fallback = QVariant());
    static QVariant UserValue(const QString& name, const QVariant& fallback = QVariant());
    static void SetUserValue(const QString& name, const QVariant& value);
    // Writes a system-scope value; used by installers and tests.
    static void SetSystemValue(const QString& name, const QVariant& value);
    // A value of either scope: the user's when set, else the system's.
    static QVariant Value(const QString& name, const QVariant& fallback = QVariant());
    static void RemoveUserGroup(const QString& group);

    // The data folder: OrvoDir without trailing separators, or the per-user
    // data directory (~/.local/share/Zelt/ORVO) when no setting names one.
    // Empty when neither is usable (no OrvoDir and HOME unset, relative or not
    // a folder): start-up then stops with NoDataFolderText and writes nothing.
    static QString DataFolder();
    static QString NoDataFolderText();
    // The application folder: AppDir, else OrvoDir, else the folder of the resources.
    static QString AppFolder();

    // The path of the "orvo-demo" built with the running program, found from the program's own
    // folder: beside it (an installation), else in the build's tools folder next to that folder.
    // The bare name when neither holds it (or no program is running).
    static QString DemoProgram();

    // Points both scopes at INI files under the given folder (tests, portable runs).
    static void SetConfigRoot(const QString& folder);

    static QString StripTrailingSeparators(QString path);
};
