/*
 * Shows a placeholder page: a centred, bold label twice the body size. Its text comes from a
 * localized title, and its colour is the secondary label colour of the widget's palette. Text and
 * colour are set once at construction and set again when Qt delivers a language or palette change,
 * so the page follows the window's settings without being rebuilt. The two catalog scenes differ
 * only in the translation context of their title.
 */
#include "app/placeholder_scenes.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/theme/palette.h"

namespace hb::app {

PlaceholderScene::PlaceholderScene(i18n::LocalizedText title, QWidget *parent)
    : QWidget(parent), m_title(title), m_label(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPointSizeF(font.pointSizeF() * 2.0);
    font.setWeight(QFont::Bold);
    m_label->setFont(font);
    retranslate();
    recolor();
}

QString PlaceholderScene::titleText() const
{
    return m_label->text();
}

void PlaceholderScene::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        recolor();
    }
    QWidget::changeEvent(event);
}

void PlaceholderScene::retranslate()
{
    m_label->setText(m_title.text());
}

void PlaceholderScene::recolor()
{
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, theme::platformColor(theme::PlatformColor::secondaryLabel, this->palette()));
    m_label->setPalette(palette);
}

// The app's title heads both catalog screens; it is a name and stays as it is in every language.
GradientListScene::GradientListScene(QWidget *parent)
    : PlaceholderScene({"hb::app::GradientListScene", "Huebloom"}, parent)
{
}

ShufflehueListScene::ShufflehueListScene(QWidget *parent)
    : PlaceholderScene({"hb::app::ShufflehueListScene", "Huebloom"}, parent)
{
}

}  // namespace hb::app
