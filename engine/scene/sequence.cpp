#include "engine/scene/sequence.h"

#include "engine/scene/log.h"

#include <algorithm>

namespace engine {
namespace {

// Waits compare game times that are sums of frame deltas; allow for their rounding.
constexpr double kTimeSlack = 1e-6;

} // namespace

void Sequence::promise_type::unhandled_exception() {
    LogError("A timed sequence threw an exception and was ended.");
}

bool SequenceHandle::IsRunning() const {
    auto state = m_state.lock();
    return state && !state->done && !state->stopped;
}

SequenceScheduler::~SequenceScheduler() {
    for (auto& state : m_states) {
        Finish(*state);
    }
}

SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence, long long frame,
                                        double time) {
    auto state = std::make_shared<SequenceState>();
    state->coroutine = sequence.Release();
    state->owner = &owner;
    m_states.push_back(state);
    Step(*state, frame, time);
    return SequenceHandle(state);
}

void SequenceScheduler::Stop(const SequenceHandle& handle) {
    auto state = handle.m_state.lock();
    if (!state || state->done || state->stopped) {
        return;
    }
    state->stopped = true;
    // A running sequence keeps its frame until its current step returns to Step().
    if (!state->running) {
        Finish(*state);
    }
}

void SequenceScheduler::Resume(long long frame, double time) {
    // Sequences started during this pass wait for the next frame, so only walk the ones there
    // now; hold each by a shared pointer as a step may grow the list.
    const std::size_t count = m_states.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<SequenceState> state = m_states[i];
        if (!state->done && !state->stopped && IsReady(*state, frame, time)) {
            Step(*state, frame, time);
        }
    }
    std::erase_if(m_states, [](const auto& state) { return state->done || state->stopped; });
}

std::size_t SequenceScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_states.begin(), m_states.end(), [](const auto& s) { return !s->done && !s->stopped; }));
}

void SequenceScheduler::Step(SequenceState& state, long long frame, double time) {
    state.running = true;
    state.coroutine.resume();
    state.running = false;
    if (state.coroutine.done() || state.stopped) {
        Finish(state);
        return;
    }
    const WaitRequest& wait = state.coroutine.promise().wait;
    state.waitFrame = frame;
    state.waitUntilTime = time + (wait.kind == WaitRequest::Kind::Seconds ? wait.seconds : 0.0);
}

bool SequenceScheduler::IsReady(const SequenceState& state, long long frame, double time) {
    if (frame <= state.waitFrame) {
        return false;
    }
    const WaitRequest& wait = state.coroutine.promise().wait;
    switch (wait.kind) {
    case WaitRequest::Kind::Frame:
        return true;
    case WaitRequest::Kind::Seconds:
        return time + kTimeSlack >= state.waitUntilTime;
    case WaitRequest::Kind::Until:
        return !wait.condition || wait.condition();
    }
    return true;
}

void SequenceScheduler::Finish(SequenceState& state) {
    state.done = true;
    if (state.coroutine) {
        std::exchange(state.coroutine, {}).destroy();
    }
}

} // namespace engine
