#include "engine/scene/trace.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Lines may come from two threads while the first scene is built beside the window opening, so
// the state is guarded; listeners are told under the lock, one line at a time.
struct TraceState {
    std::recursive_mutex lock;
    bool printing = false;
    std::function<double()> clock;
    std::map<int, std::function<void(const std::string&)>> listeners;
    int nextId = 1;
};

TraceState& State() {
    static TraceState state;
    return state;
}

} // namespace

void Trace(std::string_view kind, std::string_view text) {
    TraceState& state = State();
    const std::lock_guard guard(state.lock);
    if (!state.printing && state.listeners.empty()) {
        return;
    }
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", state.clock ? state.clock() : 0.0);
    std::string line = stamp;
    line.append(kind).append(" ").append(text);
    if (state.printing) {
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    }
    // Copy: a listener may detach itself while being told.
    auto listeners = state.listeners;
    for (auto& [id, listener] : listeners) {
        listener(line);
    }
}

void SetTracePrinting(bool on) {
    const std::lock_guard guard(State().lock);
    State().printing = on;
}
void SetTraceClock(std::function<double()> clock) {
    const std::lock_guard guard(State().lock);
    State().clock = std::move(clock);
}

int AddTraceListener(std::function<void(const std::string&)> listener) {
    const std::lock_guard guard(State().lock);
    int id = State().nextId++;
    State().listeners[id] = std::move(listener);
    return id;
}

void RemoveTraceListener(int id) {
    const std::lock_guard guard(State().lock);
    State().listeners.erase(id);
}

} // namespace engine
