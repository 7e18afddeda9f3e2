#include "browser/menu/navi_view.h"

#include <QEvent>
#include <QLabel>
#include <QShortcut>

#include <algorithm>

#include "browser/menu/menu_metrics.h"
#include "controls/nice_button.h"
#include "platform/router/navigator.h"
#include "stored_settings/haptic_feedback.h"
#include "toolkit/symbols/symbols.h"

namespace hb::browser {

namespace {

// The title font, scaled from the window's base font so that a larger desktop font
// gives a larger title: 28 points against a 17-point body, regular weight, as the settings pages'
// titles, so the title keeps its look from page to page.
QFont titleFont(const QFont &base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 28.0 / 17.0);
    return font;
}

}  // namespace

NaviView::NaviView(defaults::UserDefaults &store, router::Navigator &navigator, QWidget *parent)
    : QWidget(parent), m_store(store), m_navigator(navigator), m_title(new QLabel(this)),
      m_settingsButton(new controls::NiceButton(symbols::Symbol::gear, 0.0, this))
{
    // The title is laid over the full width and the button over it, so the title stays centred
    // whatever the button's size; the button is raised so it takes the clicks.
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(titleFont(font()));
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_settingsButton->raise();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The desktop form of Command-",". A window shortcut on the button is live exactly while the
    // bar is on screen in the active window, and it runs the same path as a click.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), m_settingsButton);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, m_settingsButton, &QAbstractButton::click);
    connect(m_settingsButton, &QAbstractButton::clicked, this, &NaviView::openSettings);
    retranslate();
}

QString NaviView::titleText() const { return m_title->text(); }

void NaviView::openSettings()
{
    // The catalog screen holding this bar leaves the view tree once control is back in the event
    // loop, so the haptic after the navigation still runs on a live object.
    m_navigator.navigate(QStringLiteral("/settings/index"), router::HistoryMode::push);
    app::playTapHaptic(m_store);
}

QSize NaviView::sizeHint() const
{
    const int content = std::max(m_title->sizeHint().height(), m_settingsButton->sizeHint().height());
    return {m_settingsButton->sizeHint().width() + 2 * defaultPadding + m_title->sizeHint().width(),
            content + 2 * defaultPadding};
}

QSize NaviView::minimumSizeHint() const
{
    return {m_settingsButton->sizeHint().width() + 2 * defaultPadding, sizeHint().height()};
}

void NaviView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void NaviView::placeChildren()
{
    const QRect content = rect().adjusted(0, defaultPadding, 0, -defaultPadding);
    // Centred on the window rather than on the bar, which a scroll bar beside it may make
    // narrower: the title then stands where the settings pages' titles do.
    const int centre = mapFrom(window(), QPoint(window()->width() / 2, 0)).x();
    const int half = std::max(0, std::min(centre, width() - centre));
    m_title->setGeometry(centre - half, content.top(), 2 * half, content.height());
    const QSize button = m_settingsButton->sizeHint();
    const int x = layoutDirection() == Qt::RightToLeft ? width() - defaultPadding - button.width() : defaultPadding;
    m_settingsButton->setGeometry(x, content.top() + (content.height() - button.height()) / 2, button.width(),
                                  button.height());
}

void NaviView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::FontChange) {
        m_title->setFont(titleFont(font()));
        updateGeometry();
        placeChildren();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        placeChildren();
    }
    QWidget::changeEvent(event);
}

void NaviView::retranslate()
{
    m_title->setText(tr("Huebloom"));
    m_settingsButton->setAccessibleName(tr("Settings"));
    m_settingsButton->setToolTip(tr("Settings (Ctrl+,)"));
    updateGeometry();
}

}  // namespace hb::browser
