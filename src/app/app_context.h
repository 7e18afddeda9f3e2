#pragma once

#include <QString>

#include <functional>

#include "platform/url_opener/url_opener.h"

namespace hb::analytics {
class Analytics;
}
namespace hb::defaults {
class UserDefaults;
}
namespace hb::router {
class Navigator;
}

namespace hb::app {

// Prints one line (a line feed is added) where the app's console lines go. Called from the GUI
// thread and from the tracking answer's worker thread, so it must be thread-safe.
using LinePrinter = std::function<void(const QString &line)>;

// Writes the line to standard output and flushes it at once, so it reaches a pipe straight away.
void printToStandardOutput(const QString &line);

// What every screen may reach: the one store, the one navigator, the analytics service, the console
// and the desktop's opener of addresses. The app object owns the navigator; the process entry owns
// the rest. All outlive every screen.
struct AppContext {
    defaults::UserDefaults &store;
    router::Navigator &navigator;
    analytics::Analytics &analytics;
    LinePrinter printLine;
    url_opener::OpenURLAction openURL;
};

}  // namespace hb::app
