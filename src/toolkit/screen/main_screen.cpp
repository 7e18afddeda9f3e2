#include "toolkit/screen/main_screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace hb::screen {

double mainScreenScale()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return 1.0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return 1.0;
    const double scale = screen->devicePixelRatio();
    // A platform plugin may report nonsense while a screen is being unplugged; a renderer must
    // never be handed a scale it refuses.
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

}  // namespace hb::screen
