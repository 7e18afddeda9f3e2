#pragma once

#include <QMargins>

#include <chrono>
#include <optional>

// The settings of an overlay container and of the views shown in it.
namespace hb::overlay {

// How show requests of one container share the screen: several views at once, up to the maximum;
// the others wait their turn. The only policy a container has.
enum class QueueType { multiple };

// How the views on screen are arranged: one above the other. The only arrangement a container has.
enum class DisplayType { vertical };

// Where a view sits within its container's stack, across the stacking direction.
enum class Alignment { leading, center, trailing };

// When a view is dismissed without being touched.
struct AutoDismiss {
    // Never when absent.
    std::optional<std::chrono::milliseconds> after;

    static AutoDismiss never() { return {}; }
    static AutoDismiss afterDelay(std::chrono::milliseconds delay) { return {delay}; }
    friend bool operator==(const AutoDismiss &, const AutoDismiss &) = default;
};

// How a view comes and goes.
struct Transition {
    bool fade = false;
    // Slides in from beyond the bottom edge of the container, and out to it.
    bool moveFromBottom = false;

    static Transition none() { return {}; }
    static Transition fadeAndMoveFromBottom() { return {true, true}; }
    friend bool operator==(const Transition &, const Transition &) = default;
};

enum class Animation { none, platformDefault };

// A container's settings. Every answer is fixed for the life of the container.
class ContainerConfiguration {
public:
    virtual ~ContainerConfiguration() = default;

    virtual QueueType queueType() const = 0;
    virtual DisplayType displayType() const = 0;
    // Points between two views.
    virtual double spacing() const = 0;
    // Absent: centre.
    virtual std::optional<Alignment> alignment() const = 0;
    // Around the whole stack: top, leading (left), bottom, trailing (right).
    virtual QMargins insets() const = 0;
    virtual int maximumNumberOfViewsInMultipleMode() const = 0;
    virtual std::chrono::milliseconds delayForShowingNext() const = 0;
    virtual AutoDismiss autoDismiss() const = 0;

    // Defaults for the views it hosts, where a view has no setting of its own.
    virtual bool dismissOnTap() const { return false; }
    virtual Transition transition() const { return Transition::none(); }
    virtual Animation animation() const { return Animation::platformDefault; }
};

// A view's own settings; an absent value takes the container's.
struct ViewSettings {
    std::optional<Alignment> alignment;
    std::optional<bool> dismissOnTap;
    std::optional<Transition> transition;
    std::optional<AutoDismiss> autoDismiss;
    std::optional<Animation> animation;
};

}  // namespace hb::overlay
