#include "platform/files/standard_folders.h"

#include <QDir>

namespace hb::files {
namespace {

// The environment variable behind a location, and the folder it stands for when unset.
struct BaseFolder {
    const char *variable = nullptr;
    const char *defaultBelowHome = nullptr;
};

BaseFolder baseFolderOf(QStandardPaths::StandardLocation location)
{
    switch (location) {
    case QStandardPaths::ConfigLocation:
    case QStandardPaths::GenericConfigLocation:
    case QStandardPaths::AppConfigLocation:
        return {"XDG_CONFIG_HOME", "/.config"};
    case QStandardPaths::AppDataLocation:
    case QStandardPaths::AppLocalDataLocation:
    case QStandardPaths::GenericDataLocation:
        return {"XDG_DATA_HOME", "/.local/share"};
    default:
        return {};
    }
}

}  // namespace

QString writableLocation(QStandardPaths::StandardLocation location)
{
    const QString found = QStandardPaths::writableLocation(location);
    if (location == QStandardPaths::PicturesLocation) {
        return found.isEmpty() || QDir::isRelativePath(found) ? QDir::homePath() + QStringLiteral("/Pictures") : found;
    }
    const BaseFolder base = baseFolderOf(location);
    if (base.variable == nullptr || !QDir::isRelativePath(found)) {
        return found;
    }
    // Qt took the relative variable as it is and appended the application's folders to it.
    const QString variable = qEnvironmentVariable(base.variable);
    const QString below = found.startsWith(variable) ? found.mid(variable.size()) : QString();
    return QDir::homePath() + QLatin1String(base.defaultBelowHome) + below;
}

}  // namespace hb::files
