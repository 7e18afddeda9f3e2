#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

// Haptic feedback. A desktop has no haptic device, so playing plays nothing; every request is
// recorded instead, so tests (and anyone curious) can see what the app asked for.
namespace hb::haptics {

enum class Feedback {
    lightImpact,  // a light impact: taps on buttons, toggles, rows
    successNotification,  // a task finished: e.g. an image saved
    errorNotification,  // a task failed
};

// Something that plays feedback. Tests install their own with ScopedPlayer.
class Player {
public:
    virtual ~Player() = default;
    virtual void play(Feedback feedback) = 0;
};

// Plays nothing and remembers what was asked, in order. Thread-safe.
class Recorder final : public Player {
public:
    void play(Feedback feedback) override;

    std::size_t count(Feedback feedback) const;
    std::size_t totalCount() const;
    std::vector<Feedback> history() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Feedback> m_history;
};

// The process's haptic device: a Recorder, as there is nothing to play on.
Recorder &deviceRecorder();

// Plays `feedback` on the current player (the device recorder unless a ScopedPlayer is active).
// Nothing here keeps state between calls.
void play(Feedback feedback);

// Routes play() to `player` for the lifetime of this object, then restores the previous one.
// Scopes nest; make and end them on one thread while nothing else plays (tests).
class ScopedPlayer {
public:
    explicit ScopedPlayer(Player &player);
    ~ScopedPlayer();

    ScopedPlayer(const ScopedPlayer &) = delete;
    ScopedPlayer &operator=(const ScopedPlayer &) = delete;

private:
    Player *m_previous;
};

}  // namespace hb::haptics
