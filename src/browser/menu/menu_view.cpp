/*
 * Builds the catalog menu as three panels in a column layout, each control bound both ways to a
 * stored setting. A change made on a control is written to the store at once, and the store's
 * change notices push values back into the controls, so values written elsewhere show here too.
 * The item-size slider and its label are refreshed together by showItemWidth, which the
 * constructor, every stored width change and every language change call.
 */
#include "browser/menu/menu_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <limits>

#include "browser/menu/gradient_type_view.h"
#include "stored_settings/app_constants.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/lazy_grid/column_layout.h"
#include "toolkit/toggle/toggle.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/step_slider.h"

namespace hb::browser {

namespace {

// Used as the gap for the column layout and as each panel's spacing; the cast drops any fractional
// part.
constexpr int spacing = static_cast<int>(app::standardSpacing);

// Each control of the menu sits in its own panel with the standard corner radius.
QWidget *inPanel(QWidget *content) { return new widgets::Panel(content, app::standardCornerRadius, spacing); }

}  // namespace

MenuView::MenuView(defaults::UserDefaults &store, router::Navigator &navigator, QWidget *parent)
    : QWidget(parent), m_itemWidth(app::settings::itemWidth.bind(store)),
      m_onlyShowLikes(app::settings::onlyShowLikes.bind(store)),
      m_columns(new lazy_grid::ColumnLayout(static_cast<int>(app::menuItemWidth), spacing, this)),
      m_gradientTypeView(new GradientTypeView(store, navigator)),
      m_likesSwitch(
          new toggle::Toggle({"hb::browser::MenuView", QT_TRANSLATE_NOOP("hb::browser::MenuView", "Only show likes")})),
      m_sizeLabel(new QLabel), m_sizeSlider(new widgets::StepSlider(minimumItemWidth, maximumItemWidth, itemWidthStep))
{
    // No outer margin, so the panels reach the menu's own edges.
    m_columns->setContentsMargins(0, 0, 0, 0);

    // The switch takes the stored value before its toggled signal is connected, so this first set
    // writes nothing back.
    m_likesSwitch->setOn(m_onlyShowLikes.value());
    // The store ignores a write of the value it holds, so showing a value written elsewhere does
    // not echo back.
    connect(m_likesSwitch, &QAbstractButton::toggled, this, [this](bool on) { m_onlyShowLikes.set(on); });
    m_onlyShowLikes.onChange(this, [this](const bool &on) { m_likesSwitch->setOn(on); });

    auto *sizeRow = new QWidget;
    auto *sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(m_sizeLabel, 0, Qt::AlignVCenter);
    sizeLayout->addWidget(m_sizeSlider, 1, Qt::AlignVCenter);
    // Each value the slider emits is stored at once, so the grid below re-lays out while the
    // slider is dragged.
    connect(m_sizeSlider, &widgets::StepSlider::valueChanged, this, [this](double width) { m_itemWidth.set(width); });
    // Every stored width change, whether from this slider or from elsewhere, updates both the
    // slider and the label.
    m_itemWidth.onChange(this, [this](const double &width) { showItemWidth(width); });

    m_columns->addWidget(inPanel(m_gradientTypeView));
    m_columns->addWidget(inPanel(m_likesSwitch));
    m_columns->addWidget(inPanel(sizeRow));

    // The slider and label start from the stored width.
    showItemWidth(m_itemWidth.value());
    retranslate();
}

// Values keep their integer part and lose the fraction: 437.9 shows "437", -12.5 shows "-12", and
// infinity shows "9200000000000000000".
QString MenuView::itemSizeNumber(double itemWidth)
{
    // The slider only stores whole steps; a stored value from elsewhere that no integer holds
    // shows as the nearest end of the range a 64-bit integer covers.
    constexpr double limit = 9.2e18;
    // NaN is handled first, because std::clamp passes NaN through unchanged and converting NaN to
    // an integer is undefined behaviour.
    if (std::isnan(itemWidth)) {
        return QStringLiteral("0");
    }
    // The limit of 9.2e18 lies just inside the range of long long (about 9.22e18), so the cast
    // that follows the clamp always has a value it can hold.
    return QString::number(static_cast<long long>(std::trunc(std::clamp(itemWidth, -limit, limit))));
}

void MenuView::showItemWidth(double itemWidth)
{
    // The label is formatted from the stored width itself, not read back from the slider.
    m_sizeSlider->setValue(itemWidth);
    m_sizeLabel->setText(tr("Item size: %1").arg(itemSizeNumber(itemWidth)));
}

QString MenuView::sizeLabelText() const { return m_sizeLabel->text(); }

QList<QWidget *> MenuView::panels() const
{
    QList<QWidget *> result;
    // Each item of the column layout is one panel, in the order the constructor added them:
    // picker, switch, size row.
    for (int index = 0; index < m_columns->count(); ++index) {
        result.append(m_columns->itemAt(index)->widget());
    }
    return result;
}

int MenuView::columnCount() const { return m_columns->columnCount(); }

void MenuView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void MenuView::retranslate()
{
    // The size label's text is translated, so a language change rebuilds it from the current
    // stored width.
    showItemWidth(m_itemWidth.value());
    m_sizeSlider->setAccessibleName(tr("Item size"));
}

}  // namespace hb::browser
