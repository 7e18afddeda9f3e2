#include "platform/router/route_switch.h"

#include <QVBoxLayout>

#include "platform/router/navigator.h"

namespace hb::router {

RouteSwitch::RouteSwitch(Navigator &navigator, std::vector<Route> routes, const QString &enclosingPath, QWidget *parent)
    : QWidget(parent), m_navigator(navigator), m_routes(std::move(routes)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_patterns.reserve(m_routes.size());
    for (const Route &route : m_routes) {
        Q_ASSERT_X(route.makeContent, "RouteSwitch", "every route needs a content factory");
        m_patterns.emplace_back(route.pattern, enclosingPath);
    }
    connect(&m_navigator, &Navigator::pathChanged, this, &RouteSwitch::update);
    update(m_navigator.currentPath());
}

void RouteSwitch::detach() { disconnect(&m_navigator, nullptr, this, nullptr); }

void RouteSwitch::update(const QString &path)
{
    std::optional<std::size_t> matched;
    for (std::size_t index = 0; index < m_patterns.size(); ++index) {
        if (m_patterns[index].matches(path)) {
            matched = index;
            break;
        }
    }
    if (matched == m_matchedIndex) {
        return;
    }
    dropContent();
    m_matchedIndex = matched;
    if (matched) {
        m_content = m_routes[*matched].makeContent();
        Q_ASSERT_X(m_content, "RouteSwitch", "a route's factory returned no widget");
        m_layout->addWidget(m_content);
        // A layout shows a new child of a visible parent only from the event loop; the screen
        // must change together with the path.
        if (isVisible()) {
            m_content->show();
        }
    }
}

void RouteSwitch::dropContent()
{
    if (!m_content) {
        return;
    }
    QWidget *old = m_content;
    m_content = nullptr;
    // The change may come from a button inside the old content that is still on the call stack,
    // so the content is hidden and detached now and deleted once control is back in the loop.
    m_layout->removeWidget(old);
    old->hide();
    if (auto *nested = qobject_cast<RouteSwitch *>(old)) {
        nested->detach();
    }
    for (RouteSwitch *nested : old->findChildren<RouteSwitch *>()) {
        nested->detach();
    }
    old->deleteLater();
}

}  // namespace hb::router
