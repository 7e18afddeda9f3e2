#pragma once

#include <QString>

namespace hb::router {

// A route's pattern, resolved to an absolute form against the path of the route that encloses it.
//
// Rules:
// - a pattern without a leading "/" is joined below the enclosing route's path ("/" at the top);
// - a pattern matches the whole path, never a prefix of it;
// - a last component "*" matches the path before it and every path below it ("/settings/*"
//   matches "/settings", "/settings/index" and "/settings/a/b", not "/settingsx");
// - the pattern "*" alone matches every path, wherever it stands.
class RoutePattern {
public:
    explicit RoutePattern(const QString &pattern, const QString &enclosingPath = QStringLiteral("/"));

    [[nodiscard]] bool matches(const QString &path) const;

    // The absolute, normalised form ("/settings/*"); "*" when it matches every path.
    [[nodiscard]] const QString &resolved() const { return m_resolved; }
    // The path that routes nested inside this one resolve their relative patterns against:
    // the resolved pattern without its trailing "*" ("/settings" for "settings/*").
    [[nodiscard]] const QString &basePath() const { return m_basePath; }

private:
    QString m_resolved;
    QString m_basePath;
    bool m_matchesEverything = false;
    bool m_matchesBelow = false;
};

}  // namespace hb::router
