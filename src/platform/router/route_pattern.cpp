/*
 * Resolves a route pattern once, at construction, into its absolute form and the base path that
 * nested routes use, so matches only compares strings.
 */
#include "platform/router/route_pattern.h"

#include "platform/router/navigator.h"

namespace hb::router {

RoutePattern::RoutePattern(const QString &pattern, const QString &enclosingPath)
{
    if (pattern == QLatin1String("*")) {
        m_matchesEverything = true;
        m_resolved = pattern;
        m_basePath = resolvePath(QStringLiteral("/"), enclosingPath);
        return;
    }
    const QString base = resolvePath(QStringLiteral("/"), enclosingPath);
    QString resolved = resolvePath(base, pattern);
    // resolvePath keeps "*" as an ordinary component; only a last one is a wildcard.
    if (resolved.endsWith(QLatin1String("/*"))) {
        m_matchesBelow = true;
        m_basePath = resolved.chopped(2);
        if (m_basePath.isEmpty()) {
            m_basePath = QStringLiteral("/");
        }
    } else {
        m_basePath = resolved;
    }
    m_resolved = resolved;
}

bool RoutePattern::matches(const QString &path) const
{
    if (m_matchesEverything) {
        return true;
    }
    if (!m_matchesBelow) {
        return path == m_resolved;
    }
    if (path == m_basePath) {
        return true;
    }
    // The trailing "/" stops "/settingsx" from matching base "/settings". Base "/" already ends in
    // one and matches every path.
    const QString prefix = m_basePath == QLatin1String("/") ? m_basePath : m_basePath + QLatin1Char('/');
    return path.startsWith(prefix);
}

}  // namespace hb::router
