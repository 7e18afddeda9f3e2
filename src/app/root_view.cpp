#include "app/root_view.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include <chrono>

#include "browser/catalog_screens/list_scenes.h"
#include "platform/analytics/analytics.h"
#include "platform/dispatch/main_queue.h"
#include "platform/router/navigator.h"
#include "platform/router/redirect.h"
#include "platform/tracking/tracking.h"
#include "settings/choice_scenes.h"
#include "settings/open_source_scene.h"
#include "settings/settings_scene.h"
#include "stored_settings/stored_settings.h"

namespace hb::app {

namespace {

// Route order matters: the first match wins and "*" comes last.
class RootRoutes : public router::RouteSwitch {
public:
    // The switch starts at "/", which only the catch-all matches, so the first screen built is the
    // redirect to the stored catalog.
    RootRoutes(AppContext &context, QWidget *parent)
        : router::RouteSwitch(context.navigator, routes(context), QStringLiteral("/"), parent)
    {
    }

private:
    static std::vector<router::Route> routes(AppContext &context)
    {
        return {
            {QStringLiteral("webgradients"),
             [&context] {
                 return new browser::GradientListScene({context.store, context.navigator, context.analytics});
             }},
            {QStringLiteral("uigradients"),
             [&context] {
                 return new browser::ShufflehueListScene({context.store, context.navigator, context.analytics});
             }},
            {QStringLiteral("settings/*"), [&context] { return new SettingsRoutes(context); }},
            // "/" at start-up and any unknown path: on to the stored catalog, replacing the entry so
            // that going back never returns here. The binding is read when the redirect is built.
            {QStringLiteral("*"),
             [&context] {
                 // The setting is read each time a redirect is built. For example, a stored
                 // catalog whose raw value is "uigradients" sends the window to "/uigradients",
                 // which the second route then matches.
                 const GradientType catalog = settings::selectGradientType.bind(context.store).value();
                 return new router::Redirect(context.navigator, QLatin1Char('/') + rawValue(catalog),
                                             router::HistoryMode::replace);
             }},
        };
    }
};

// Shared by the "/settings/index" route and the catch-all, so both show the same settings page.
QWidget *makeSettingsScene(AppContext &context)
{
    return new hb::settings::SettingsScene(context.navigator, context.store, context.openURL);
}

}  // namespace

// The first three routes each build one settings sub-page with the navigator and the store.
// "/settings/index" and the catch-all both build the settings index page.
SettingsRoutes::SettingsRoutes(AppContext &context, QWidget *parent)
    : router::RouteSwitch(
          context.navigator,
          {
              {QStringLiteral("/settings/changeLanguage"),
               [&context] { return new hb::settings::ChangeLanguageScene(context.navigator, context.store); }},
              {QStringLiteral("/settings/changeAppearance"),
               [&context] { return new hb::settings::ChangeColorSchemeScene(context.navigator, context.store); }},
              {QStringLiteral("/settings/openSource"),
               [&context] { return new hb::settings::OpenSourceScene(context.navigator, context.store); }},
              {QStringLiteral("/settings/index"), [&context] { return makeSettingsScene(context); }},
              {QStringLiteral("*"), [&context] { return makeSettingsScene(context); }},
          },
          QStringLiteral("/settings"), parent)
{
}

RootView::RootView(AppContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_routes(new RootRoutes(context, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_routes);
    connect(&m_context.navigator, &router::Navigator::pathChanged, this, &RootView::onPathChange);
}

void RootView::onPathChange(const QString &path)
{
    m_context.printLine(QStringLiteral("Current path: ") + path);
    // The path itself is the screen name, e.g. "/settings/changeLanguage", while the class is
    // always the fixed screenClassName.
    m_context.analytics.logEvent(QStringLiteral("screen_view"),
                                 {
                                     {QStringLiteral("screen_name"), path},
                                     {QStringLiteral("screen_class"), QString::fromLatin1(screenClassName)},
                                 });
}

void RootView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows are the window coming back from being minimised, not the view coming on
    // screen.
    if (!event->spontaneous()) {
        onAppear();
    }
}

void RootView::onAppear()
{
    LinePrinter printLine = m_context.printLine;
    // The printer is copied into both lambdas instead of capturing this, so the tracking answer,
    // whenever it comes, reads nothing from the view.
    dispatch::postAfter(std::chrono::milliseconds(1000), this, [printLine] {
        tracking::requestTrackingAuthorization([printLine](tracking::AuthorizationStatus status) {
            // The prefix ends in a space and one more follows, so the value stands after two spaces.
            printLine(QStringLiteral("ATTrackingManager.AuthorizationStatus: ") + QLatin1Char(' ') +
                      QString::number(tracking::rawValue(status)) + QLatin1Char(' ') +
                      tracking::advertisingIdentifier());
        });
    });
}

}  // namespace hb::app
