#pragma once
// One copy of a game per data folder: an exclusive flock on a file in that folder, held for as
// long as the lock object lives. The kernel lets go of it when the process ends, however it
// ends, so a crash never leaves the game unable to start. Windowed and headless runs take the
// same lock, so two runs never write one save file at once; each data folder has its own, so
// runs on folders of their own never wait on one another or on a player.

#include <chrono>
#include <filesystem>

namespace engine {

class InstanceLock {
public:
    enum class State {
        Held,          ///< this process is the one copy
        HeldElsewhere, ///< another process holds it: this start should end
        Unavailable,   ///< the file cannot be opened or locked: run without the guard
    };

    /// Tries to lock file (created with mode 0600 when missing), trying again until wait has
    /// passed while another process holds it; a wait of 0 tries once.
    explicit InstanceLock(const std::filesystem::path& file,
                          std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State Outcome() const { return m_state; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};

} // namespace engine
