/*
 * Normalises path strings and keeps the app's navigation state as a history list plus a forward
 * stack. navigate and goBack each record the current path before changing the lists, then hand it
 * to notify. notify always emits changed, and emits pathChanged only when the current path differs
 * from that record.
 */
#include "platform/router/navigator.h"

#include <algorithm>

namespace hb::router {

QString resolvePath(const QString &base, const QString &path)
{
    // Example: base "/a/b" with "../c" joins to "/a/b/../c". The loop keeps a and b, drops b for
    // "..", then keeps c, giving "/a/c".
    const QString joined = path.startsWith(QLatin1Char('/')) ? path : base + QLatin1Char('/') + path;
    QStringList components;
    for (const QString &component : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (component == QLatin1String(".")) {
            continue;
        }
        if (component == QLatin1String("..")) {
            if (!components.isEmpty()) {
                components.removeLast();
            }
            continue;
        }
        components.append(component);
    }
    return QLatin1Char('/') + components.join(QLatin1Char('/'));
}

Navigator::Navigator(const QString &initialPath, QObject *parent)
    : QObject(parent), m_initialPath(resolvePath(QStringLiteral("/"), initialPath))
{
    m_history.append(m_initialPath);
}

QString Navigator::currentPath() const { return m_history.isEmpty() ? m_initialPath : m_history.last(); }

void Navigator::navigate(const QString &path, HistoryMode mode)
{
    const QString previousPath = currentPath();
    const QString target = resolvePath(previousPath, path);
    if (target == previousPath) {
        return;
    }
    m_forwardStack.clear();
    // goBack can empty the history, so replace then falls back to appending.
    if (mode == HistoryMode::replace && !m_history.isEmpty()) {
        m_history.last() = target;
    } else {
        m_history.append(target);
    }
    notify(previousPath);
}

void Navigator::goBack(int count)
{
    if (m_history.size() <= 1 || count < 1) {
        return;
    }
    const QString previousPath = currentPath();
    // With history [/, /a, /b] and count 5, all three entries move and the current path becomes
    // the initial path.
    const auto moving = std::min<qsizetype>(count, m_history.size());
    for (qsizetype moved = 0; moved < moving; ++moved) {
        m_forwardStack.append(m_history.takeLast());
    }
    notify(previousPath);
}

void Navigator::notify(const QString &previousPath)
{
    emit changed();
    const QString path = currentPath();
    if (path != previousPath) {
        emit pathChanged(path);
    }
}

}  // namespace hb::router
