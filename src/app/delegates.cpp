#include "app/delegates.h"

#include "platform/analytics/analytics.h"

namespace hb::app {

bool AppDelegate::applicationDidFinishLaunching(analytics::Analytics &analytics)
{
    // Whatever the configuration does inside, launching goes on.
    analytics.configure();
    return true;
}

SceneConfiguration AppDelegate::configurationForConnectingSceneSession(SceneSessionRole role) const
{
    return SceneConfiguration{QString(), role, [] { return std::make_unique<SceneDelegate>(); }};
}

}  // namespace hb::app
