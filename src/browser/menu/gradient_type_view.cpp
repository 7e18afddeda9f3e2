#include "browser/menu/gradient_type_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <iterator>

#include "platform/router/navigator.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/widgets/segmented_picker.h"

namespace hb::browser {

namespace {

// The segments in the order of the type's cases. Their labels are the catalogs' own names and are
// shown as they are in every language.
int segmentOf(app::GradientType value)
{
    const auto &cases = app::allCases<app::GradientType>();
    return static_cast<int>(std::distance(cases.begin(), std::find(cases.begin(), cases.end(), value)));
}

QString segmentLabel(app::GradientType value)
{
    switch (value) {
    case app::GradientType::webgradients:
        return QStringLiteral("WebGradients");
    case app::GradientType::uigradients:
        return QStringLiteral("uiGradients");
    }
    Q_UNREACHABLE();
}

}  // namespace

GradientTypeView::GradientTypeView(defaults::UserDefaults &store, router::Navigator &navigator, QWidget *parent)
    : QWidget(parent), m_selectGradientType(app::settings::selectGradientType.bind(store)), m_navigator(navigator),
      m_shown(m_selectGradientType.value()), m_title(new QLabel(this)), m_picker(nullptr)
{
    QStringList labels;
    for (const app::GradientType value : app::allCases<app::GradientType>()) {
        labels.append(segmentLabel(value));
    }
    m_picker = new widgets::SegmentedPicker(labels, this);
    m_picker->setSelectedIndex(segmentOf(m_shown));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addWidget(m_picker, 1, Qt::AlignVCenter);

    connect(m_picker, &widgets::SegmentedPicker::selectionChanged, this, [this](int index) {
        m_selectGradientType.set(app::allCases<app::GradientType>().at(static_cast<std::size_t>(index)));
    });
    m_selectGradientType.onChange(this, [this](const app::GradientType &value) { onStoredValueChange(value); });
    retranslate();
}

void GradientTypeView::onStoredValueChange(app::GradientType value)
{
    m_picker->setSelectedIndex(segmentOf(value));
    if (value == m_shown) {
        return;
    }
    m_shown = value;
    // The picker that had the focus (the arrow keys chose the catalog) hands it to the picker of
    // the screen that replaces this one, so the keys go on working where they were.
    const bool hadFocus = m_picker->hasFocus();
    const QPointer<QWidget> shownIn = window();
    // The value is read again, as the store has it now, rather than taken from the signal.
    m_navigator.navigate(QLatin1Char('/') + app::rawValue(m_selectGradientType.value()), router::HistoryMode::push);
    if (!hadFocus || shownIn == nullptr) {
        return;
    }
    for (GradientTypeView *other : shownIn->findChildren<GradientTypeView *>()) {
        if (other != this && other->isVisible()) {
            other->picker().setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void GradientTypeView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void GradientTypeView::retranslate()
{
    m_title->setText(tr("Type"));
    m_picker->setAccessibleName(tr("Type"));
}

}  // namespace hb::browser
