#include "engine/scene/trace.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct TraceState {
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
    State().printing = on;
}
void SetTraceClock(std::function<double()> clock) {
    State().clock = std::move(clock);
}

int AddTraceListener(std::function<void(const std::string&)> listener) {
    int id = State().nextId++;
    State().listeners[id] = std::move(listener);
    return id;
}

void RemoveTraceListener(int id) {
    State().listeners.erase(id);
}

} // namespace engine
