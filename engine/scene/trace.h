#pragma once
// The run trace: one line per notable happening (scene load, event, sound, log line), each
// prefixed with the game time, so that a run can be read and diffed.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Records one trace line of the given kind ("scene", "event", "sound", "log-info", ...).
/// Cheap when tracing is off and no listener is attached.
void Trace(std::string_view kind, std::string_view text);

/// Turns printing of trace lines to stdout on or off.
void SetTracePrinting(bool on);

/// Sets the clock whose value prefixes every line (the world's game time).
void SetTraceClock(std::function<double()> clock);

/// Called with every formatted trace line ("12.350 sound Sounds/blop"); the automation script's
/// expectations read lines through it. Returns an id for RemoveTraceListener.
int AddTraceListener(std::function<void(const std::string&)> listener);
/// Detaches a listener added by AddTraceListener.
void RemoveTraceListener(int id);

} // namespace engine
