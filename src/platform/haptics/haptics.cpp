#include "platform/haptics/haptics.h"

#include <algorithm>
#include <atomic>

namespace hb::haptics {

namespace {

// The player in force. Swapped only by ScopedPlayer (tests); read on every play from any thread.
std::atomic<Player*>& currentPlayer()
{
    static std::atomic<Player*> player{&deviceRecorder()};
    return player;
}

}  // namespace

void Recorder::play(Feedback feedback)
{
    const std::lock_guard lock(mutex_);
    history_.push_back(feedback);
}

std::size_t Recorder::count(Feedback feedback) const
{
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count(history_.begin(), history_.end(), feedback));
}

std::size_t Recorder::totalCount() const
{
    const std::lock_guard lock(mutex_);
    return history_.size();
}

std::vector<Feedback> Recorder::history() const
{
    const std::lock_guard lock(mutex_);
    return history_;
}

void Recorder::clear()
{
    const std::lock_guard lock(mutex_);
    history_.clear();
}

Recorder& deviceRecorder()
{
    static Recorder recorder;
    return recorder;
}

void play(Feedback feedback) { currentPlayer().load()->play(feedback); }

ScopedPlayer::ScopedPlayer(Player& player) : previous_(currentPlayer().exchange(&player)) {}

ScopedPlayer::~ScopedPlayer() { currentPlayer().store(previous_); }

}  // namespace hb::haptics
