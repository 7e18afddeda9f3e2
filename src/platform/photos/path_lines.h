#pragma once

#include <QString>
#include <QStringList>

class QFontMetrics;

namespace hb::photos {

// A folder's path as lines no wider than `width`, broken only after a path separator, so that no
// name is split (a label that wraps words would break a name at a hyphen); a name wider than
// `width` on its own is shortened in its middle.
QStringList pathLines(const QString &path, const QFontMetrics &metrics, int width);

}  // namespace hb::photos
