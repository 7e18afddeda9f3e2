#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace hb::analytics {
class Analytics;
}

namespace hb::app {

// The role of a scene session; the app has one window, an application scene.
enum class SceneSessionRole { windowApplication };

class SceneDelegate;

// What the app answers when the platform connects a scene: no name, the session's role, and the
// delegate to create for it.
struct SceneConfiguration {
    QString name;
    SceneSessionRole role = SceneSessionRole::windowApplication;
    std::function<std::unique_ptr<SceneDelegate>()> makeDelegate;
};

// Launch-time work of the application.
class AppDelegate {
public:
    AppDelegate() = default;

    // Configures the analytics service once and reports success; events can be logged after it.
    bool applicationDidFinishLaunching(analytics::Analytics &analytics);

    [[nodiscard]] SceneConfiguration configurationForConnectingSceneSession(SceneSessionRole role) const;
};

// The window scene's life-cycle callbacks; the app needs none of them.
class SceneDelegate {
public:
    SceneDelegate() = default;

    void sceneWillConnect() {}
    void sceneWillEnterForeground() {}
    void sceneDidBecomeActive() {}
    void sceneWillResignActive() {}
};

}  // namespace hb::app
