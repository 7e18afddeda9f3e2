/*
 * Checks RouteSwitch, which shows the content of the first route whose pattern matches the
 * Navigator's current path, and Redirect, which navigates once it is on screen. Each test builds a
 * Navigator and hands it to a RouteSwitch along with route factories. It then drives the switch
 * with navigate or goBack and inspects content(). The fixture's page() factory counts each build
 * by name in built and tags its label with that name, so shownName() and built together tell which
 * route is shown and how often its content was made.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/router/navigator.h"
#include "platform/router/redirect.h"
#include "platform/router/route_switch.h"
#include "qt_test_support.h"

namespace {

using hb::router::HistoryMode;
using hb::router::Navigator;
using hb::router::Redirect;
using hb::router::Route;
using hb::router::RouteSwitch;

class RouteSwitchTest : public testing::Test {
protected:
    static void SetUpTestSuite() { hb::testing::application(); }

    // Returns a new label named after name and counts the build. Route factories call it, so a
    // test can tell whether a route's content was rebuilt or reused.
    QWidget *page(const char *name)
    {
        ++built[name];
        auto *label = new QLabel(QString::fromUtf8(name));
        label->setObjectName(QString::fromUtf8(name));
        return label;
    }

    // Reads the shown content's object name. It gives an empty QString when nothing matches, which
    // equals the empty expected text in the case tables.
    static QString shownName(const RouteSwitch &routeSwitch)
    {
        const QWidget *content = routeSwitch.content();
        return content == nullptr ? QString() : content->objectName();
    }

    // Build count per page name; operator[] makes a name that was never built read as 0.
    std::map<std::string, int> built;
};

TEST_F(RouteSwitchTest, ShowsTheFirstMatchingRoute)
{
    Navigator navigator(QStringLiteral("/webgradients"));
    RouteSwitch routes(navigator, {
                                      {QStringLiteral("webgradients"), [this] { return page("web"); }},
                                      {QStringLiteral("settings/*"), [this] { return page("settings"); }},
                                      {QStringLiteral("settings/index"),
                                       [this] { return page("never"); }},  // shadowed by the one above
                                  });
    struct Case {
        const char *path;
        const char *shown;  // empty: nothing matches
    };
    const std::vector<Case> cases = {
        {"/webgradients", "web"},  {"/settings/index", "settings"},
        {"/settings", "settings"}, {"/webgradients/3", ""},
        {"/elsewhere", ""},        {"/", ""},
    };
    for (const Case &row : cases) {
        navigator.navigate(QString::fromUtf8(row.path));
        EXPECT_EQ(shownName(routes).toStdString(), row.shown) << row.path;
    }
    // count() rather than operator[], so the check does not insert the key it looks for.
    EXPECT_EQ(built.count("never"), 0U);
}

TEST_F(RouteSwitchTest, BuildsContentWhenItsRouteStartsToMatchAndKeepsItWhileItMatches)
{
    Navigator navigator(QStringLiteral("/settings/index"));
    RouteSwitch routes(navigator, {
                                      {QStringLiteral("webgradients"), [this] { return page("web"); }},
                                      {QStringLiteral("settings/*"), [this] { return page("settings"); }},
                                  });
    // QPointer turns null once the widget is destroyed, which is how the test later sees that the
    // dropped content is gone.
    const QPointer<QWidget> first = routes.content();
    navigator.navigate(QStringLiteral("/settings/changeLanguage"));
    EXPECT_EQ(routes.content(), first.data()) << "the same route still matches: content kept";
    EXPECT_EQ(built["settings"], 1);

    navigator.navigate(QStringLiteral("/webgradients"));
    EXPECT_EQ(shownName(routes), QStringLiteral("web"));
    // The dropped content is expected to go through deferred deletion, so pending DeferredDelete
    // events are flushed before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "content of a route that stopped matching is dropped";

    navigator.goBack();
    EXPECT_EQ(built["settings"], 2) << "coming back builds the content anew";
}

TEST_F(RouteSwitchTest, NestedSwitchInsideDroppedContentStopsFollowing)
{
    Navigator navigator(QStringLiteral("/settings/index"));
    RouteSwitch routes(navigator,
                       {
                           {QStringLiteral("webgradients"), [this] { return page("web"); }},
                           {QStringLiteral("settings/*"),
                            [this, &navigator] {
                                return new RouteSwitch(navigator,
                                                       {{QStringLiteral("index"), [this] { return page("index"); }},
                                                        {QStringLiteral("*"), [this] { return page("other"); }}},
                                                       QStringLiteral("/settings"));
                            }},
                       });
    EXPECT_EQ(built["index"], 1);
    // No deferred deletes are flushed here, so the nested switch may still exist when this
    // navigation is announced. The check requires it to stop following once dropped, not only once
    // destroyed.
    navigator.navigate(QStringLiteral("/webgradients"));
    EXPECT_EQ(built["other"], 0) << "the dropped nested switch must not build for /webgradients";
}

// Reuses the page factory and build counts of RouteSwitchTest under a separate suite name.
class RedirectTest : public RouteSwitchTest {};

TEST_F(RedirectTest, ReplacesTheStartPathOnceShown)
{
    Navigator navigator;
    QWidget window;
    // Parented to window, so the switch and its Redirect become visible only when window is shown.
    // The * route sends every other path to /webgradients in replace mode.
    auto *routes = new RouteSwitch(
        navigator,
        {
            {QStringLiteral("webgradients"), [this] { return page("web"); }},
            {QStringLiteral("*"),
             [&navigator] { return new Redirect(navigator, QStringLiteral("/webgradients"), HistoryMode::replace); }},
        },
        QStringLiteral("/"), &window);
    // Before anything is shown, the Redirect is already the content and displays a placeholder
    // label.
    ASSERT_NE(qobject_cast<Redirect *>(routes->content()), nullptr);
    auto *label = routes->content()->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Navigating..."));

    QCoreApplication::processEvents();
    EXPECT_EQ(navigator.currentPath(), QStringLiteral("/")) << "not on screen yet: no navigation";

    window.show();
    EXPECT_EQ(navigator.currentPath(), QStringLiteral("/")) << "the navigation is queued, not re-entrant";
    QCoreApplication::processEvents();
    // In replace mode the start path / is overwritten rather than pushed, leaving a single history
    // entry.
    EXPECT_EQ(navigator.history(), QStringList{QStringLiteral("/webgradients")});
    EXPECT_EQ(shownName(*routes), QStringLiteral("web"));

    // An unknown path is replaced too: going back then never sees it.
    navigator.navigate(QStringLiteral("/nowhere"));
    // /nowhere is pushed and matches *, and the redirect then replaces it, so the history holds
    // /webgradients twice and never /nowhere.
    QCoreApplication::processEvents();
    EXPECT_EQ(navigator.currentPath(), QStringLiteral("/webgradients"));
    EXPECT_EQ(navigator.history(), (QStringList{QStringLiteral("/webgradients"), QStringLiteral("/webgradients")}));
}

TEST_F(RedirectTest, DoesNothingWhenAlreadyAtTheTargetOrDropped)
{
    Navigator navigator(QStringLiteral("/webgradients"));
    QWidget window;
    // Already at its target, so showing it must emit no Navigator::changed.
    auto *redirect = new Redirect(navigator, QStringLiteral("/webgradients"), HistoryMode::push, &window);
    QSignalSpy changes(&navigator, &Navigator::changed);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);

    // Shown, then hidden before the queued navigation runs: it must stay quiet.
    auto *dropped = new Redirect(navigator, QStringLiteral("/uigradients"), HistoryMode::push, &window);
    // Hidden again before processEvents runs the queued navigation; the test expects that
    // navigation to be abandoned.
    dropped->show();
    dropped->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigator.currentPath(), QStringLiteral("/webgradients"));
    (void)redirect;
}

}  // namespace
