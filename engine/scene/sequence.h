#pragma once
// Timed sequences: C++20 coroutines run by a component and stepped by the frame loop.
//
//   Sequence Blink(SceneObject& lamp) {
//       lamp.SetActive(false);
//       co_await WaitSeconds(0.5f);
//       lamp.SetActive(true);
//   }
//   m_blink = StartSequence(Blink(lamp));
//
// A sequence is a coroutine function returning Sequence. Component::StartSequence runs it at
// once up to its first co_await and hands back a SequenceHandle. The scheduler resumes waiting
// sequences once per frame, after the per-frame steps, in the order they were started; a wait
// never ends in the frame it began. Finished and stopped sequences are freed at the end of the
// pass, so a chain that restarts itself forever keeps memory flat.

#include "engine/scene/std_compat.h"
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;

/// What a suspended sequence waits for.
struct WaitRequest {
    enum class Kind { Frame, Seconds, Until };
    Kind kind = Kind::Frame;
    double seconds = 0;
    std::function<bool()> condition;
};

/// The coroutine type of a timed sequence. Move-only; owns the coroutine until started.
class Sequence {
public:
    struct promise_type {
        WaitRequest wait;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Coroutine = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : m_coroutine(std::exchange(other.m_coroutine, {})) {}
    Sequence& operator=(Sequence&&) = delete;
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (m_coroutine) {
            m_coroutine.destroy();
        }
    }
    /// Hands the coroutine over to the scheduler.
    Coroutine Release() { return std::exchange(m_coroutine, {}); }

private:
    explicit Sequence(Coroutine coroutine) : m_coroutine(coroutine) {}
    Coroutine m_coroutine;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Coroutine coroutine) { coroutine.promise().wait = request; }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits until the next frame.
inline detail::WaitAwaiter WaitFrame() {
    return {{WaitRequest::Kind::Frame, 0, {}}};
}
/// Waits at least the given game time; a wait of 0 (or less) ends on the next frame.
inline detail::WaitAwaiter WaitSeconds(double seconds) {
    return {{WaitRequest::Kind::Seconds, seconds, {}}};
}
/// Waits until condition holds; checked once per frame, from the next frame on.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{WaitRequest::Kind::Until, 0, std::move(condition)}};
}

/// The scheduler's record of one started sequence.
struct SequenceState {
    Sequence::Coroutine coroutine;
    Component* owner = nullptr;
    bool running = false;
    bool stopped = false;
    bool done = false;
    long long waitFrame = 0;
    double waitUntilTime = 0;
};

/// A handle to a started sequence; empty, ended and stopped sequences are all "not running".
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> state) : m_state(std::move(state)) {}
    /// True while the sequence has neither ended nor been stopped.
    bool IsRunning() const;
    /// True when the handle was never given a sequence.
    bool IsEmpty() const { return !m_hasState; }
    explicit operator bool() const { return IsRunning(); }

private:
    friend class SequenceScheduler;
    friend class Component;
    std::weak_ptr<SequenceState> m_state;
    bool m_hasState = !m_state.expired();
};

/// Runs all sequences of a world. Used through Component::StartSequence.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    /// Registers and eagerly runs the first step of a sequence owned by owner.
    SequenceHandle Start(Component& owner, Sequence sequence, long long frame, double time);
    /// Stops a sequence; deferred to the end of its current step when it is running.
    void Stop(const SequenceHandle& handle);
    /// Resumes every sequence whose wait is over, in start order, then frees the finished ones.
    void Resume(long long frame, double time);
    /// Number of sequences that have neither ended nor been stopped.
    std::size_t RunningCount() const;

private:
    void Step(SequenceState& state, long long frame, double time);
    static bool IsReady(const SequenceState& state, long long frame, double time);
    static void Finish(SequenceState& state);

    std::vector<std::shared_ptr<SequenceState>> m_states;
};

} // namespace engine
