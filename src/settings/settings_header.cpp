#include "settings/settings_header.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include "controls/back_button.h"

namespace hb::settings {

namespace {

// The framework's default padding around a view, in points.
constexpr int defaultPadding = 16;

}  // namespace

QFont titleFont(const QFont &base)
{
    QFont font = base;
    // The title style is 28 points against a 17-point body.
    font.setPointSizeF(base.pointSizeF() * 28.0 / 17.0);
    return font;
}

SettingsHeader::SettingsHeader(i18n::LocalizedText title, router::Navigator &navigator, defaults::UserDefaults &store,
                               QWidget *parent)
    : QWidget(parent), m_title(title), m_titleLabel(new QLabel(this)),
      m_backButton(new controls::BackButton(navigator, store, this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, defaultPadding, 0, defaultPadding);
    // Both in one cell: the title centred on the full width, the button over it at the leading edge.
    layout->addWidget(m_titleLabel, 0, 0, Qt::AlignCenter);
    layout->addWidget(m_backButton, 0, 0, Qt::AlignLeading | Qt::AlignVCenter);
    m_backButton->setContentsMargins(0, 0, 0, 0);
    layout->setColumnMinimumWidth(0, 0);
    m_titleLabel->setFont(titleFont(font()));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // The button keeps its distance from the window edge through a margin of its own cell.
    layout->setHorizontalSpacing(0);
    m_backButton->raise();
    setContentsMargins(defaultPadding, 0, defaultPadding, 0);
    m_titleLabel->setContentsMargins(0, 0, 0, 0);
    retranslate();
}

QString SettingsHeader::titleText() const { return m_titleLabel->text(); }

void SettingsHeader::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::FontChange) {
        m_titleLabel->setFont(titleFont(font()));
    }
    QWidget::changeEvent(event);
}

void SettingsHeader::retranslate() { m_titleLabel->setText(m_title.text()); }

}  // namespace hb::settings
