#pragma once

#include <QString>
#include <QWidget>

#include "app/app_context.h"
#include "platform/router/route_switch.h"

namespace hb::app {

// The fixed text of every "screen_view" event's "screen_class": the kind of screen identifier the
// app reports, a router path.
inline constexpr const char *screenClassName = "RouterPath";

// The settings pages, below the top-level route "settings/*". Its patterns are absolute; its last
// route "*" catches "/settings" and every other path below it.
class SettingsRoutes : public router::RouteSwitch {
    Q_OBJECT

public:
    explicit SettingsRoutes(AppContext &context, QWidget *parent = nullptr);
};

// The content of the window: the route table, the report of every path change (a console line and a
// "screen_view" event; the path it starts with is not a change), and the tracking request one second
// after it first comes on screen.
class RootView : public QWidget {
    Q_OBJECT

public:
    explicit RootView(AppContext &context, QWidget *parent = nullptr);

    // The route switch of the top level, for tests.
    [[nodiscard]] router::RouteSwitch &routes() const { return *m_routes; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onPathChange(const QString &path);
    void onAppear();

    AppContext &m_context;
    router::RouteSwitch *m_routes = nullptr;
};

}  // namespace hb::app
