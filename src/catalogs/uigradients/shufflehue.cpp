#include "catalogs/uigradients/shufflehue.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

namespace hb {

namespace {

__extension__ typedef unsigned __int128 UInt128;

// Draws before the picker gives up on chance and scans the catalog in order.
constexpr int maximumDraws = 1000;

}  // namespace

UIGradientFilter::UIGradientFilter(Execution execution) : UIGradientFilter(newUUIDString(), std::move(execution)) {}

UIGradientFilter::UIGradientFilter(std::string identifier, Execution execution)
    : m_identifier(std::move(identifier)), m_execution(std::move(execution))
{
}

std::string newUUIDString()
{
    static const RandomBits random = systemRandomBits();
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t half = 0; half < 2; ++half) {
        const std::uint64_t bits = random();
        for (std::size_t i = 0; i < 8; ++i)
            bytes[half * 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    // A version 4 (random) UUID of the RFC 4122 variant, as the platform makes them.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    text.reserve(36);
    constexpr char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

RandomBits systemRandomBits()
{
    // std::random_device reads the kernel's random source on Linux; it gives 32 bits per call.
    auto device = std::make_shared<std::random_device>();
    return [device] {
        const auto high = static_cast<std::uint64_t>((*device)());
        const auto low = static_cast<std::uint64_t>((*device)());
        return (high << 32) | low;
    };
}

std::uint64_t uniformIndex(std::uint64_t upperBound, const RandomBits &randomBits)
{
    // 2^64 mod n, computed in 64 bits as (2^64 - n) mod n.
    const std::uint64_t threshold = (std::uint64_t{0} - upperBound) % upperBound;
    for (;;) {
        const UInt128 product = static_cast<UInt128>(randomBits()) * upperBound;
        if (static_cast<std::uint64_t>(product) >= threshold)
            return static_cast<std::uint64_t>(product >> 64);
    }
}

bool passesFilters(UIGradient entry, const UIGradientFilterList &list)
{
    // `list` is the caller's copy, so a predicate that edits the registered filters cannot change it.
    return std::all_of(list.begin(), list.end(),
                       [entry](const auto &filter) { return !filter->execution() || filter->execution()(entry); });
}

ShufflehuePicker::ShufflehuePicker(RandomBits randomBits) : m_randomBits(std::move(randomBits)) {}

bool ShufflehuePicker::acceptCandidate(UIGradient candidate)
{
    if (m_previousGradient && candidate.data().colors == m_previousGradient->data().colors)
        return false;
    if (!passesFilters(candidate, filters()))
        return false;
    m_previousGradient = candidate;
    return true;
}

UIGradient ShufflehuePicker::randomize()
{
    const std::vector<UIGradient> &all = UIGradient::allCases();
    std::optional<UIGradient> candidate;
    for (int draw = 0; draw < maximumDraws; ++draw) {
        candidate = all[uniformIndex(all.size(), m_randomBits)];
        // The filters are asked again after acceptance: a predicate that changed its mind meanwhile
        // sends the picker back to drawing, with the candidate already recorded as the previous pick.
        if (acceptCandidate(*candidate) && passesFilters(*candidate, filters()))
            return *candidate;
    }
    for (const UIGradient entry : all) {
        if (acceptCandidate(entry) && passesFilters(entry, filters()))
            return entry;
    }
    // Nothing can be picked under the repeat rule and the filters: the last draw stands.
    m_previousGradient = candidate;
    return *candidate;
}

void ShufflehuePicker::addFilter(UIGradientFilter::Execution execution)
{
    m_filters.push_back(std::make_shared<const UIGradientFilter>(std::move(execution)));
}

void ShufflehuePicker::addFilter(std::shared_ptr<const UIGradientFilter> filter)
{
    if (filter)
        m_filters.push_back(std::move(filter));
}

void ShufflehuePicker::removeFilter(const UIGradientFilter &filter)
{
    const auto first =
        std::find_if(m_filters.begin(), m_filters.end(), [&filter](const auto &listed) { return *listed == filter; });
    if (first != m_filters.end())
        m_filters.erase(first);
}

ShufflehuePicker &Shufflehue::picker()
{
    static ShufflehuePicker shared;
    return shared;
}

}  // namespace hb
