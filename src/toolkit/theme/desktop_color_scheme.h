#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <optional>

#include "toolkit/theme/palette.h"

namespace hb::theme {

// The desktop's colour-scheme preference, read from the freedesktop settings portal over the
// session bus, with its later changes. Without a session bus or a portal it reports light and
// stays quiet: a missing portal is normal on servers and in CI.
class DesktopColorScheme : public QObject {
    Q_OBJECT

public:
    explicit DesktopColorScheme(QObject *parent = nullptr);

    [[nodiscard]] ColorScheme current() const { return m_current; }
    // Whether a portal answered, for diagnostics and tests.
    [[nodiscard]] bool isConnected() const { return m_connected; }

signals:
    void changed(hb::theme::ColorScheme scheme);

private slots:
    // SettingChanged(s namespace, s key, v value).
    void onSettingChanged(const QDBusMessage &message);

private:
    void set(ColorScheme scheme);

    ColorScheme m_current = ColorScheme::light;
    bool m_connected = false;
};

// The portal's "color-scheme" value: 1 prefers dark, 2 prefers light, 0 has no preference (light).
// Anything else, or no value, reads as light.
[[nodiscard]] ColorScheme schemeFromPortalValue(std::optional<unsigned int> value);

}  // namespace hb::theme
