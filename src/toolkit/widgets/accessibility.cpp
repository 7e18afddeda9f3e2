/*
 * Builds the accessible interfaces for SegmentedPicker and StepSlider and hands them to Qt through
 * a factory keyed on class name. A picker's interface creates one SegmentAccessible per segment
 * when first asked for it, registers it with Qt and caches its id. The slider's interface exposes
 * value, range and step through QAccessibleValueInterface. Actions from assistive technologies go
 * back through the widgets' choose() and moveToValue(), so they emit the same signals a click or
 * drag does.
 */
#include "toolkit/widgets/accessibility_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include <mutex>

#include "toolkit/widgets/segmented_picker.h"
#include "toolkit/widgets/step_slider.h"

namespace hb::widgets::detail {

namespace {

// One segment of a picker. It has no object of its own, as a tab of a tab bar has none.
class SegmentAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The picker is held through a QPointer, so a segment that outlives its picker sees null
    // instead of a dangling pointer.
    SegmentAccessible(SegmentedPicker *picker, int index) : m_picker(picker), m_index(index) {}

    bool isValid() const override { return livePicker() != nullptr; }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_picker.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text type) const override
    {
        const SegmentedPicker *picker = livePicker();
        // Only the name is given: the label at this index. Every other text, and any text once the
        // picker is gone or has too few labels, is empty.
        return type == QAccessible::Name && picker != nullptr ? picker->labels().value(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        const SegmentedPicker *picker = livePicker();
        if (picker == nullptr) {
            return {};
        }
        const QRect segment = picker->segmentRect(m_index);
        // Qt expects screen coordinates, so the top-left corner is mapped from picker coordinates
        // and the size is kept.
        return {picker->mapToGlobal(segment.topLeft()), segment.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const SegmentedPicker *picker = livePicker();
        if (picker == nullptr) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = picker->selectedIndex() == m_index;
        state.focusable = true;
        // A segment counts as focused only when it is the selected one and the picker has focus,
        // matching the picker's focus ring, which is drawn only around the raised segment.
        state.focused = picker->hasFocus() && state.selected;
        state.disabled = !picker->isEnabled();
        state.invisible = !picker->isVisible();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        SegmentedPicker *picker = livePicker();
        // Pressing goes through choose(), so it emits selectionChanged as a click does. A disabled
        // or vanished picker ignores it.
        if (name == pressAction() && picker != nullptr && picker->isEnabled()) {
            picker->choose(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The picker while it exists and still has this segment; null otherwise.
    SegmentedPicker *livePicker() const
    {
        SegmentedPicker *picker = m_picker.data();
        // The index check makes a segment invalid once setLabels leaves too few labels, e.g. index
        // 3 after the labels shrink to three.
        return picker != nullptr && m_index < picker->count() ? picker : nullptr;
    }

    QPointer<SegmentedPicker> m_picker;
    int m_index;
};

class SegmentedPickerAccessible final : public QAccessibleWidget {
public:
    explicit SegmentedPickerAccessible(SegmentedPicker *picker) : QAccessibleWidget(picker, QAccessible::PageTabList) {}

    ~SegmentedPickerAccessible() override
    {
        // Each cached segment was registered in child(), so each id is released here together with
        // the picker's interface.
        for (const QAccessible::Id id : std::as_const(m_segments)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override
    {
        const SegmentedPicker *shown = picker();
        return shown != nullptr ? shown->count() : 0;
    }

    QAccessibleInterface *child(int index) const override
    {
        SegmentedPicker *shown = picker();
        if (shown == nullptr || index < 0 || index >= shown->count()) {
            return nullptr;
        }
        // Segments are created once per index and reused, so repeated queries return the same
        // interface for each tab.
        if (const auto found = m_segments.constFind(index); found != m_segments.cend()) {
            return QAccessible::accessibleInterface(found.value());
        }
        auto *segment = new SegmentAccessible(shown, index);
        // Registering hands the interface to Qt's registry. The id kept here is what the
        // destructor deletes.
        m_segments.insert(index, QAccessible::registerAccessibleInterface(segment));
        return segment;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_segments.cbegin(); it != m_segments.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child) {
                return it.key();
            }
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Segments not yet cached are built as the loop reaches them. x and y are screen
        // coordinates, as each segment's rect() is.
        for (int index = 0; index < childCount(); ++index) {
            QAccessibleInterface *segment = child(index);
            if (segment != nullptr && segment->rect().contains(x, y)) {
                return segment;
            }
        }
        return nullptr;
    }

    // The chosen segment's label, as a tab list tells which tab is current.
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value) {
            const SegmentedPicker *shown = picker();
            // With nothing selected, selectedIndex() is -1 and value() gives an empty string.
            return shown != nullptr ? shown->labels().value(shown->selectedIndex()) : QString();
        }
        return QAccessibleWidget::text(type);
    }

private:
    SegmentedPicker *picker() const { return qobject_cast<SegmentedPicker *>(object()); }

    // Maps a segment index to its registered id. It is mutable because the const child() fills it
    // lazily.
    mutable QHash<int, QAccessible::Id> m_segments;
};

class StepSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit StepSliderAccessible(StepSlider *slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        const StepSlider *shown = slider();
        if (type == QAccessible::Value) {
            return shown != nullptr ? QString::number(shown->value()) : QString();
        }
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return read(&StepSlider::value); }
    // As the user moving it: the nearest stop, reported like a drag.
    void setCurrentValue(const QVariant &value) override
    {
        if (StepSlider *shown = slider()) {
            // A QVariant that is not a number converts to 0.0, so the knob goes to the stop
            // nearest 0, clamped to the range.
            shown->moveToValue(value.toDouble());
        }
    }
    QVariant maximumValue() const override { return read(&StepSlider::maximum); }
    QVariant minimumValue() const override { return read(&StepSlider::minimum); }
    QVariant minimumStepSize() const override { return read(&StepSlider::step); }

private:
    StepSlider *slider() const { return qobject_cast<StepSlider *>(object()); }
    // Serves the four value queries through a member pointer, giving an invalid QVariant once the
    // slider is gone.
    QVariant read(double (StepSlider::*property)() const) const
    {
        const StepSlider *shown = slider();
        return shown != nullptr ? QVariant((shown->*property)()) : QVariant();
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String(SegmentedPicker::staticMetaObject.className())) {
        return new SegmentedPickerAccessible(static_cast<SegmentedPicker *>(object));
    }
    if (className == QLatin1String(StepSlider::staticMetaObject.className())) {
        return new StepSliderAccessible(static_cast<StepSlider *>(object));
    }
    // Any other class gets null, which leaves it to Qt's other factories and default interfaces.
    return nullptr;
}

}  // namespace

void installAccessibilityFactory()
{
    static std::once_flag installed;
    // call_once stops the factory from being installed again as each further control is built,
    // even if two threads build controls at once.
    std::call_once(installed, [] { QAccessible::installFactory(factory); });
}

}  // namespace hb::widgets::detail
