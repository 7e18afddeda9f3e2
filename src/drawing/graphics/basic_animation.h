#pragma once

#include "color.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hb::graphics {

// What an animation shows once its time is up and it has not been removed.
enum class FillMode { removed, forwards, backwards, both };

// How time maps to progress. Colour changes run at an even pace, the only pacing in use.
enum class TimingFunction { linear };

// An animation of a layer's "colors" from one colour list to another: a value, copied into the layer
// that runs it. Other key paths are kept but animate nothing.
struct BasicAnimation {
    std::string keyPath;
    // Absent means the layer's own (model) colours at that end.
    std::optional<std::vector<Color>> fromValue;
    std::optional<std::vector<Color>> toValue;
    double duration = 0.0;  // seconds; not positive or not finite ends on the first frame
    bool removedOnCompletion = true;
    FillMode fillMode = FillMode::removed;
    TimingFunction timingFunction = TimingFunction::linear;

    static BasicAnimation withKeyPath(std::string keyPath)
    {
        BasicAnimation animation;
        animation.keyPath = std::move(keyPath);
        return animation;
    }

    // The colours shown at `progress` (0 at the start, 1 at the end) over a layer whose model colours
    // are `model`. Lists of equal length blend element by element, components in RGB; lists that
    // cannot be paired show the to-value.
    std::vector<Color> colorsAt(double progress, const std::vector<Color> &model) const;
};

namespace detail {
struct CompletionGroup;
}

// Groups the animations added while it is open: the completion set on it runs once every one of
// them has ended (run to its end, been replaced or been removed), or at commit when none was added.
// Transactions nest; an animation joins the innermost open one. Main thread only. A completion does
// not run for animations whose layer is destroyed before they end: the code it would call back may
// be halfway through its own destruction.
class Transaction {
public:
    static void begin();
    static void setCompletionBlock(std::function<void()> completion);
    // Closes the innermost open transaction; without one it does nothing.
    static void commit();

    // The open transaction's group, for the layer that an animation joins; null when none is open.
    static std::shared_ptr<detail::CompletionGroup> current();
};

namespace detail {

struct CompletionGroup {
    std::function<void()> completion;
    int pending = 0;
    bool committed = false;

    void join() { ++pending; }
    // One joined animation has ended.
    void leave();
    void runIfDone();
};

}  // namespace detail

}  // namespace hb::graphics
