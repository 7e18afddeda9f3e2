#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/router/route_pattern.h"

class QVBoxLayout;

namespace hb::router {

class Navigator;

struct Route {
    QString pattern;
    // Builds the route's content each time the route starts to match; the switch owns it.
    std::function<QWidget *()> makeContent;
};

// Shows the content of the first route whose pattern matches the navigator's current path, and
// nothing when none matches. The content is built when its route starts to match and dropped when
// it stops; while the same route keeps matching, the content stays as it is.
class RouteSwitch : public QWidget {
    Q_OBJECT

public:
    // `enclosingPath` is what relative patterns join: "/" at the top, the enclosing route's
    // base path for a nested switch.
    RouteSwitch(Navigator &navigator, std::vector<Route> routes, const QString &enclosingPath = QStringLiteral("/"),
                QWidget *parent = nullptr);

    [[nodiscard]] QWidget *content() const { return m_content; }

    // Stops following the navigator. Called on switches inside dropped content, which lives on
    // until its deferred deletion and must not rebuild for paths that are no longer its business.
    void detach();

private:
    void update(const QString &path);
    void dropContent();

    Navigator &m_navigator;
    std::vector<Route> m_routes;
    std::vector<RoutePattern> m_patterns;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    std::optional<std::size_t> m_matchedIndex;
};

}  // namespace hb::router
