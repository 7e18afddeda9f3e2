#pragma once

#include <QStandardPaths>
#include <QString>

namespace hb::files {

// QStandardPaths::writableLocation, less the folders the XDG rules call invalid: a relative
// XDG_CONFIG_HOME or XDG_DATA_HOME, and an empty or relative pictures folder in user-dirs.dirs,
// would put files under whatever the current folder is. Those give the default folder instead
// (~/.config, ~/.local/share, ~/Pictures), as the rules ask.
QString writableLocation(QStandardPaths::StandardLocation location);

}  // namespace hb::files
