#pragma once

#include "catalogs/uigradients/ui_gradient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hb {

// A predicate that keeps entries out of the random draw. Immutable once made and shared by
// reference; two filters are equal when their identifiers are, whatever their predicates.
class UIGradientFilter {
public:
    // True when the entry may be picked.
    using Execution = std::function<bool(UIGradient)>;

    // Named by a new random UUID text (36 characters, upper-case hexadecimal, 8-4-4-4-12).
    explicit UIGradientFilter(Execution execution);
    UIGradientFilter(std::string identifier, Execution execution);
    virtual ~UIGradientFilter() = default;

    const std::string &identifier() const { return m_identifier; }
    const Execution &execution() const { return m_execution; }

    friend bool operator==(const UIGradientFilter &a, const UIGradientFilter &b)
    {
        return a.m_identifier == b.m_identifier;
    }

private:
    std::string m_identifier;
    Execution m_execution;
};

using UIGradientFilterList = std::vector<std::shared_ptr<const UIGradientFilter>>;

// A new random UUID text, upper case, from the system's random source.
std::string newUUIDString();

// 64 random bits per call.
using RandomBits = std::function<std::uint64_t()>;

// The system's random source: unpredictable, not reproducible.
RandomBits systemRandomBits();

// A uniform index in [0, upperBound) without modulo bias: the high half of the 128-bit product of
// 64 random bits and the bound, drawing again whenever the low half falls below 2^64 mod bound
// (the products that would otherwise make some indices one draw likelier). upperBound must be
// positive.
std::uint64_t uniformIndex(std::uint64_t upperBound, const RandomBits &randomBits);

// True when no filter of `list` refuses the entry. The filters are asked in order and the question
// stops at the first refusal; the list is taken as it stands when the question begins, so a
// predicate that changes the registered filters affects only later questions.
bool passesFilters(UIGradient entry, const UIGradientFilterList &list);

// The random picker's state: the registered filters, the last accepted pick and the random source.
// The module keeps one for the process (Shufflehue); a test may make its own with a seeded source.
// Main thread only.
class ShufflehuePicker {
public:
    explicit ShufflehuePicker(RandomBits randomBits = systemRandomBits());

    // An entry drawn at random whose colours differ from the previous pick's and that every filter
    // lets through. After 1,000 rejected draws it takes the first such entry in catalog order, and
    // when there is none it returns (and records) the candidate of the last draw.
    UIGradient randomize();

    // Rejects a candidate whose colour list equals the previous pick's, or that a filter refuses;
    // otherwise records it as the previous pick.
    bool acceptCandidate(UIGradient candidate);

    // A copy: later changes do not show in it.
    UIGradientFilterList filters() const { return m_filters; }
    // Registers the predicate under a new random UUID text.
    void addFilter(UIGradientFilter::Execution execution);
    // Registers a filter made by the caller, identifier and all.
    void addFilter(std::shared_ptr<const UIGradientFilter> filter);
    // Removes the first registered filter whose identifier equals the given one's; none, no change.
    void removeFilter(const UIGradientFilter &filter);

    std::optional<UIGradient> previousGradient() const { return m_previousGradient; }

private:
    RandomBits m_randomBits;
    UIGradientFilterList m_filters;
    std::optional<UIGradient> m_previousGradient;
};

// The module's own picker, one per process, made on first use (safe when first uses race).
class Shufflehue {
public:
    Shufflehue() = delete;

    static UIGradient randomize() { return picker().randomize(); }

    static UIGradientFilterList filters() { return picker().filters(); }
    static void addFilter(UIGradientFilter::Execution execution) { picker().addFilter(std::move(execution)); }
    static void removeFilter(const UIGradientFilter &filter) { picker().removeFilter(filter); }

    static ShufflehuePicker &picker();
};

}  // namespace hb
