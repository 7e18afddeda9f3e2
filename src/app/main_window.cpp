#include "app/main_window.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>

#include "app/root_view.h"
#include "toolkit/theme/desktop_color_scheme.h"
#include "toolkit/theme/palette.h"

namespace hb::app {

namespace {

// The app's own string tables, compiled from resources/translations and built into the binary
// under /i18n (see this folder's CMakeLists.txt).
i18n::TablePaths appTranslationTables()
{
    return {{QStringLiteral("zh_CN"), QStringLiteral(":/i18n/huebloom_zh_CN.qm")}};
}

}  // namespace

MainWindow::MainWindow(AppContext &context, defaults::AppStorage<LocaleConstants> selectedLocale,
                       defaults::AppStorage<Theme> selectedTheme, DeviceLocaleProvider deviceLocale, QWidget *parent)
    : QWidget(parent), m_selectedLocale(std::move(selectedLocale)), m_selectedTheme(std::move(selectedTheme)),
      m_deviceLocale(std::move(deviceLocale)), m_translations(appTranslationTables())
{
    setWindowTitle(QStringLiteral("Huebloom"));
    setMinimumSize(480, 360);
    placeFirstWindow();

    // Language and colours first, so the first frame already has them.
    applyLocale();
    applyTheme();
    // Either change re-applies both, as a rebuild of the window would: `system` reads the device's
    // locale anew each time.
    m_selectedLocale.onChange(this, [this](LocaleConstants) { applySettings(); });
    m_selectedTheme.onChange(this, [this](Theme) { applySettings(); });

    m_rootView = new RootView(context, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_rootView);
}

MainWindow::~MainWindow() = default;

void MainWindow::placeFirstWindow()
{
    // Wide enough for the menu's 428-point column beside a column of cards.
    const QSize preferred(1100, 760);
    const QScreen *shownOn = screen();
    if (shownOn == nullptr) {
        resize(preferred);
        return;
    }
    // On a screen too small for it (a large scale factor, a small display) the window takes nine
    // tenths of the free area, centred, so its frame and title bar stay on the screen whatever the
    // decorations measure.
    const QRect available = shownOn->availableGeometry();
    if (available.width() >= preferred.width() && available.height() >= preferred.height()) {
        resize(preferred);
        return;
    }
    const QSize room = available.size() * 0.9;
    resize(preferred.boundedTo(room).expandedTo(minimumSize()));
    move(available.center() - QPoint(width() / 2, height() / 2));
}

void MainWindow::applySettings()
{
    applyLocale();
    applyTheme();
}

void MainWindow::applyLocale()
{
    const QString identifier = effectiveLocaleIdentifier(m_selectedLocale.value(), m_deviceLocale);
    if (locale().name() != QLocale(identifier).name()) {
        setLocale(QLocale(identifier));
    }
    // A new application font relays out every widget; only a change of language needs one.
    const QFont font = i18n::fontForLanguage(QApplication::font(), identifier);
    if (font.families() != QApplication::font().families()) {
        QApplication::setFont(font);
    }
    m_translations.apply(identifier);
}

void MainWindow::applyTheme()
{
    const Theme preference = m_selectedTheme.value();
    if (preference == Theme::system) {
        if (!m_desktopScheme) {
            m_desktopScheme = std::make_unique<theme::DesktopColorScheme>();
            // Later changes of the desktop count only while the setting says "follow".
            connect(m_desktopScheme.get(), &theme::DesktopColorScheme::changed, this, [this] {
                if (m_selectedTheme.value() == Theme::system) {
                    applyTheme();
                }
            });
        }
        theme::applyColorScheme(m_desktopScheme->current());
        return;
    }
    theme::applyColorScheme(preference == Theme::dark ? theme::ColorScheme::dark : theme::ColorScheme::light);
}

}  // namespace hb::app
