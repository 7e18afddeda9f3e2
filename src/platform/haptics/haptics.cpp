/*
 * Sends every play() through an atomic pointer to the current Player, which starts as the
 * process-wide Recorder. ScopedPlayer swaps its player in and puts the previous one back when it
 * ends. The Recorder appends each feedback to a vector under its mutex, and its queries copy,
 * count or clear under the same lock.
 */
#include "platform/haptics/haptics.h"

#include <algorithm>
#include <atomic>

namespace hb::haptics {

namespace {

// The player in force. Swapped only by ScopedPlayer (tests); read on every play from any thread.
std::atomic<Player *> &currentPlayer()
{
    // Set on first use to the recorder, itself a function-local static, so either may first be
    // reached from any thread.
    static std::atomic<Player *> player{&deviceRecorder()};
    return player;
}

}  // namespace

void Recorder::play(Feedback feedback)
{
    const std::lock_guard lock(m_mutex);
    m_history.push_back(feedback);
}

std::size_t Recorder::count(Feedback feedback) const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count(m_history.begin(), m_history.end(), feedback));
}

std::size_t Recorder::totalCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_history.size();
}

std::vector<Feedback> Recorder::history() const
{
    const std::lock_guard lock(m_mutex);
    return m_history;
}

void Recorder::clear()
{
    const std::lock_guard lock(m_mutex);
    m_history.clear();
}

Recorder &deviceRecorder()
{
    static Recorder recorder;
    return recorder;
}

void play(Feedback feedback) { currentPlayer().load()->play(feedback); }

// exchange installs the new player and returns the old one in one step; the destructor stores it
// back, so nested scopes must end in reverse order.
ScopedPlayer::ScopedPlayer(Player &player) : m_previous(currentPlayer().exchange(&player)) {}

ScopedPlayer::~ScopedPlayer() { currentPlayer().store(m_previous); }

}  // namespace hb::haptics
