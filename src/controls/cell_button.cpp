/*
 * A list row button whose title and accessible name come from a localized text and whose trailing
 * chevron is tinted from the palette. The constructor lays out the two labels, then calls
 * retranslate and tintChevron once; after that changeEvent reruns them on language and palette
 * changes. A click goes through activate, which runs the stored action first and then plays the
 * tap haptic with the stored defaults.
 */
#include "controls/cell_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "stored_settings/app_constants.h"
#include "stored_settings/haptic_feedback.h"
#include "toolkit/symbols/symbols.h"

namespace hb::controls {

CellButton::CellButton(i18n::LocalizedText title, std::function<void()> action, defaults::UserDefaults &store,
                       QWidget *parent)
    : QAbstractButton(parent), m_title(title), m_action(std::move(action)), m_store(store),
      m_titleLabel(new QLabel(this)), m_chevron(new QLabel(this))
{
    // Calling an empty std::function throws std::bad_function_call, so activate depends on this
    // holding in every build.
    Q_ASSERT_X(m_action, "CellButton", "a row needs an action");
    auto *row = new QHBoxLayout(this);
    row->setSpacing(static_cast<int>(app::standardSpacing));
    row->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    // The labels only show; presses belong to the row.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Fixed vertically so the row keeps its layout height, while horizontally it stretches across
    // the list.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &CellButton::activate);
    retranslate();
    tintChevron();
}

QString CellButton::titleText() const { return m_titleLabel->text(); }

// Both size hints come straight from the layout, as the button paints nothing of its own to
// measure.
QSize CellButton::sizeHint() const { return layout()->sizeHint(); }

QSize CellButton::minimumSizeHint() const { return layout()->minimumSize(); }

void CellButton::activate()
{
    m_action();
    app::playTapHaptic(m_store);
}

void CellButton::paintEvent(QPaintEvent * /*event*/)
{
    // Nothing of its own: the list around the row draws any press or focus highlight.
}

void CellButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        tintChevron();
    }
    // The base class still receives every event, including the two handled above.
    QAbstractButton::changeEvent(event);
}

void CellButton::retranslate()
{
    const QString text = m_title.text();
    m_titleLabel->setText(text);
    setAccessibleName(text);
}

void CellButton::tintChevron()
{
    // The chevron takes the same colour as the title: whatever foreground the surroundings give.
    const int side = m_titleLabel->fontMetrics().height();
    const QColor color = palette().color(QPalette::WindowText);
    m_chevron->setPixmap(
        symbols::symbolIcon(symbols::Symbol::chevronRight, color).pixmap(QSize(side, side), devicePixelRatioF()));
}

}  // namespace hb::controls
