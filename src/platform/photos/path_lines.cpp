/*
 * Breaks a path into display lines: it splits the path after each '/', then greedily joins the
 * pieces while the measured line stays within the width.
 */
#include "platform/photos/path_lines.h"

#include <QFontMetrics>

namespace hb::photos {

QStringList pathLines(const QString &path, const QFontMetrics &metrics, int width)
{
    // Each piece keeps its separator at its end, so the lines read as the path does.
    QStringList pieces;
    QString piece;
    for (const QChar character : path) {
        piece += character;
        if (character == QLatin1Char('/')) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty()) {
        pieces << piece;
    }

    QStringList lines;
    QString line;
    for (const QString &next : pieces) {
        // Example: "/a/" and "b/" join when both fit; otherwise "/a/" is closed as a line and "b/"
        // starts the next one.
        if (!line.isEmpty() && metrics.horizontalAdvance(line + next) <= width) {
            line += next;
            continue;
        }
        if (!line.isEmpty()) {
            lines << line;
        }
        // A piece too wide on its own is elided in its middle. An empty path yields no lines.
        line = metrics.horizontalAdvance(next) <= width ? next : metrics.elidedText(next, Qt::ElideMiddle, width);
    }
    if (!line.isEmpty()) {
        lines << line;
    }
    return lines;
}

}  // namespace hb::photos
