#include "engine/platform/script_player.h"

#include "engine/draw/renderer.h"
#include "engine/platform/command_line.h"
#include "engine/scene/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/std_compat.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"
#include "engine/ui/pointer_input.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// What a numeric argument may hold. "nan", "inf" and negative times would stall or rewind a
// run, and a frame count is whole.
enum class NumberKind { Coordinate, Seconds, FrameCount };

// The verbs that name objects, which "maybe" may go before.
constexpr std::array<std::string_view, 5> kObjectVerbs{"tap", "press", "release", "drag",
                                                       "pointer"};

// Verb, the argument counts it accepts (-1: the rest of the line is one text), and the kinds
// of its numeric arguments counted from the end of the line.
struct VerbRule {
    std::string_view verb;
    int minArgs;
    int maxArgs;
    std::array<NumberKind, 5> trailingNumbers;
    int trailingNumberCount;
};
using K = NumberKind;
constexpr std::array<VerbRule, 12> kVerbs{{
    {"wait", 1, 1, {K::Seconds}, 1},
    {"waitfor", 2, 2, {K::Seconds}, 1},
    {"frames", 1, 1, {K::FrameCount}, 1},
    {"tap", -1, -1, {}, 0},
    {"press", -1, -1, {}, 0},
    {"release", -1, -1, {}, 0},
    {"drag", 3, 5, {K::Coordinate, K::Coordinate, K::Coordinate, K::Coordinate, K::Seconds}, 5},
    {"pointer", 1, 2, {K::Coordinate, K::Coordinate}, 2},
    {"key", 1, 1, {}, 0},
    {"screenshot", -1, -1, {}, 0},
    {"expect", -1, -1, {}, 0},
    {"quit", 0, 0, {}, 0},
}};

std::optional<double> Number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> FrameCount(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kMostFrames) {
        return std::nullopt;
    }
    return value;
}

// Returns the reason a numeric argument is wrong, or "".
std::string CheckNumber(const std::string& text, NumberKind kind) {
    const std::optional<double> value = Number(text);
    if (!value) {
        return "\"" + text + "\" is not a number";
    }
    if (kind == NumberKind::FrameCount) {
        return FrameCount(text) ? ""
                                : "\"" + text + "\" is not a whole number of frames from 1 to " +
                                      std::to_string(kMostFrames);
    }
    // Positions are kept as float: past its range a coordinate would become infinite.
    if (!std::isfinite(*value) ||
        (kind == NumberKind::Coordinate && !std::isfinite(static_cast<float>(*value)))) {
        return "\"" + text + "\" is not a finite number";
    }
    if (kind == NumberKind::Seconds && *value < 0) {
        return "\"" + text + "\" seconds is less than zero";
    }
    if (kind == NumberKind::Seconds && *value > kLongestRunSeconds) {
        return "\"" + text + "\" seconds is more than " +
               std::to_string(static_cast<long long>(kLongestRunSeconds)) + " (one day)";
    }
    return "";
}

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Checks the shape of a command; returns the reason it is wrong, or "".
std::string CheckCommand(const ScriptPlayer::Command& command) {
    const auto rule = std::find_if(kVerbs.begin(), kVerbs.end(),
                                   [&](const VerbRule& r) { return r.verb == command.verb; });
    if (rule == kVerbs.end()) {
        return "unknown command \"" + command.verb + "\"";
    }
    const int count = static_cast<int>(command.args.size());
    if (command.optional &&
        std::find(kObjectVerbs.begin(), kObjectVerbs.end(), command.verb) == kObjectVerbs.end()) {
        return "maybe goes only before tap, press, release, drag or pointer";
    }
    if (rule->minArgs < 0) {
        return command.rest.empty() ? command.verb + " needs an argument" : "";
    }
    if (count < rule->minArgs || count > rule->maxArgs) {
        return "wrong number of arguments for " + command.verb;
    }
    if (command.verb == "key" && !IsKeyName(command.args[0])) {
        return "unknown key \"" + command.args[0] + "\"; the keys are " + KeyNames();
    }
    // drag NAME TO_NAME SECS, drag NAME X Y SECS, drag X Y TO_X TO_Y SECS; pointer NAME or X Y.
    const int numbers = command.verb == "drag"      ? 2 * count - 5
                        : command.verb == "pointer" ? (count == 2 ? 2 : 0)
                                                    : rule->trailingNumberCount;
    for (int i = 0; i < numbers; ++i) {
        const auto kind =
            rule->trailingNumbers[static_cast<std::size_t>(rule->trailingNumberCount - 1 - i)];
        const std::string reason =
            CheckNumber(command.args[static_cast<std::size_t>(count - 1 - i)], kind);
        if (!reason.empty()) {
            return reason;
        }
    }
    return "";
}

// A name as a script writes it: a name or a path of names, and which of the live objects so
// named it means (NAME#K, K from 1; the first without #K).
struct NameRef {
    std::vector<std::string> path;
    std::size_t nth = 1;
};

// Parses NAME or NAME#K; gives the reason when it is not well formed.
std::optional<NameRef> ParseName(const std::string& text, std::string& reason) {
    NameRef ref;
    std::string name = text;
    if (const auto hash = text.rfind('#'); hash != std::string::npos) {
        const std::string count = text.substr(hash + 1);
        std::size_t nth = 0;
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), nth);
        if (count.empty() || error != std::errc() || end != count.data() + count.size() ||
            nth == 0) {
            reason = "\"" + text + "\": K in NAME#K is a whole number from 1";
            return std::nullopt;
        }
        ref.nth = nth;
        name = text.substr(0, hash);
    }
    std::istringstream parts(name);
    for (std::string part; std::getline(parts, part, '/');) {
        ref.path.push_back(part);
    }
    if (ref.path.empty() || std::any_of(ref.path.begin(), ref.path.end(),
                                        [](const std::string& p) { return p.empty(); })) {
        reason = "\"" + text + "\" is not a name";
        return std::nullopt;
    }
    return ref;
}

// Collects, in hierarchy order, the live objects at or below object whose name is the path's
// last and whose parents carry its earlier names: a plain name is looked for everywhere, a path
// from a root.
void CollectLive(SceneObject& object, const NameRef& ref, std::size_t depth, bool anywhere,
                 std::vector<SceneObject*>& found) {
    if (!object.IsLive()) {
        return;
    }
    const bool matches = object.Name() == ref.path[depth];
    if (matches && depth + 1 == ref.path.size()) {
        found.push_back(&object);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (matches && depth + 1 < ref.path.size()) {
            CollectLive(*object.Child(i), ref, depth + 1, false, found);
        }
        if (anywhere) {
            CollectLive(*object.Child(i), ref, depth, true, found);
        }
    }
}

SceneObject* Resolve(const World& world, const std::string& name) {
    std::string reason;
    const std::optional<NameRef> ref = ParseName(name, reason);
    if (!ref) {
        return nullptr;
    }
    std::vector<SceneObject*> found;
    const bool anywhere = ref->path.size() == 1;
    for (SceneObject* root : world.Roots()) {
        CollectLive(*root, *ref, 0, anywhere, found);
    }
    return ref->nth <= found.size() ? found[ref->nth - 1] : nullptr;
}

// The object names a command carries.
std::vector<std::string> NamesOf(const ScriptPlayer::Command& command) {
    if (command.verb == "tap" || command.verb == "press" || command.verb == "release") {
        return {command.rest};
    }
    if (command.verb == "waitfor" || (command.verb == "pointer" && command.args.size() == 1)) {
        return {command.args[0]};
    }
    // drag NAME TO_NAME SECS, drag NAME X Y SECS, drag X Y TO_X TO_Y SECS.
    if (command.verb == "drag" && command.args.size() == 3) {
        return {command.args[0], command.args[1]};
    }
    if (command.verb == "drag" && command.args.size() == 4) {
        return {command.args[0]};
    }
    return {};
}

Vec2 Point(const std::string& x, const std::string& y) {
    return {static_cast<float>(*Number(x)), static_cast<float>(*Number(y))};
}

// The first byte that is no part of a text line (a NUL, an escape), as "file:line: reason", or
// "". Named by its code: echoed as it is, it could cut or rewrite the message on a terminal.
std::string ControlByteReason(const std::string& text, const std::string& sourceName) {
    const auto bad = std::find_if(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\n' && byte != '\t' && byte != '\r') || byte == 0x7F;
    });
    if (bad == text.end()) {
        return "";
    }
    const auto line = 1 + std::count(text.begin(), bad, '\n');
    std::array<char, 5> code{};
    std::snprintf(code.data(), code.size(), "0x%02X", static_cast<unsigned char>(*bad));
    return sourceName + ":" + std::to_string(line) + ": holds the control byte " + code.data() +
           (*bad == '\0' ? " (NUL)" : "") + "; a script is plain text";
}

// Opens without waiting: a FIFO given as the script would block a plain open until a writer came.
// Anything but a regular file is refused before a byte is read; "" when the text was read.
std::string ReadScriptFile(const std::filesystem::path& file, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return "cannot read the script";
    }
    struct stat info {};
    const bool stated = ::fstat(fd, &info) == 0;
    std::string reason = !stated                  ? "cannot read the script"
                         : S_ISDIR(info.st_mode)  ? "is a folder, not a script file"
                         : !S_ISREG(info.st_mode) ? "is not a regular file (a FIFO, a device or a "
                                                    "socket), not a script file"
                                                  : "";
    // One byte more than allowed tells an overlong script from one of exactly the limit.
    text.assign(ScriptPlayer::kMaxScriptBytes + 1, '\0');
    std::size_t got = 0;
    while (reason.empty() && got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = "cannot read the script";
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    if (reason.empty() && got > ScriptPlayer::kMaxScriptBytes) {
        reason =
            "longer than " + std::to_string(ScriptPlayer::kMaxScriptBytes) + " bytes, not a script";
    }
    return reason;
}

// Where a drag starts and ends, from objects or canvas points; false when an object is not live.
template <class FindObject>
bool DragEnds(const ScriptPlayer::Command& c, Vec2& from, Vec2& to, FindObject&& object) {
    const auto& a = c.args;
    if (a.size() == 5) {
        from = Point(a[0], a[1]);
        to = Point(a[2], a[3]);
        return true;
    }
    SceneObject* start = object(a[0]);
    if (!start) {
        return false;
    }
    from = DrawnCentre(*start);
    if (a.size() == 4) {
        to = Point(a[1], a[2]);
        return true;
    }
    SceneObject* end = object(a[1]);
    if (!end) {
        return false;
    }
    to = DrawnCentre(*end);
    return true;
}
} // namespace

// A command that spans frames.
struct ScriptPlayer::Running {
    const Command* command = nullptr;
    double endTime = 0;
    long long endFrame = 0;
    double startTime = 0;
    float seconds = 0;
    Vec2 from;
    Vec2 to;
    std::string key;
    // The last happening is queued; the command ends once a frame has applied it.
    bool settling = false;
};

ScriptPlayer::ScriptPlayer(std::string sourceName, std::vector<Command> commands)
    : m_source(std::move(sourceName)), m_commands(std::move(commands)) {
    m_listener = AddTraceListener([this](const std::string& line) { m_seen.push_back(line); });
}

ScriptPlayer::~ScriptPlayer() {
    RemoveTraceListener(m_listener);
}

std::unique_ptr<ScriptPlayer> ScriptPlayer::Load(const std::filesystem::path& file,
                                                 ScriptFailure& failure) {
    std::string text;
    if (const std::string reason = ReadScriptFile(file, text); !reason.empty()) {
        failure = {2, file.string() + ":0: " + reason};
        return nullptr;
    }
    return Parse(text, file.string(), failure);
}

std::unique_ptr<ScriptPlayer> ScriptPlayer::Parse(const std::string& text, std::string sourceName,
                                                  ScriptFailure& failure) {
    if (std::string reason = ControlByteReason(text, sourceName); !reason.empty()) {
        failure = {2, std::move(reason)};
        return nullptr;
    }
    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Command command;
        command.line = number;
        std::istringstream words(line);
        words >> command.verb;
        if (command.verb == "maybe") {
            command.optional = true;
            line = Trim(line.substr(command.verb.size()));
            words >> command.verb;
        }
        for (std::string word; words >> word;) {
            command.args.push_back(word);
        }
        command.rest = Trim(line.substr(command.verb.size()));
        std::string reason = CheckCommand(command);
        for (const std::string& name :
             reason.empty() ? NamesOf(command) : std::vector<std::string>{}) {
            if (!ParseName(name, reason)) {
                break;
            }
        }
        if (!reason.empty()) {
            failure = {2, sourceName + ":" + std::to_string(number) + ": " + reason};
            return nullptr;
        }
        commands.push_back(std::move(command));
    }
    return std::make_unique<ScriptPlayer>(std::move(sourceName), std::move(commands));
}

void ScriptPlayer::Fail(const Command& command, int exitCode, const std::string& reason) {
    m_failure =
        ScriptFailure{exitCode, m_source + ":" + std::to_string(command.line) + ": " + reason};
    m_finished = true;
    m_running.reset();
}

void ScriptPlayer::BeforeFrame(World& world, PointerInput& pointer, Renderer* renderer) {
    while (!m_finished) {
        if (m_running && !Continue(world, pointer)) {
            return;
        }
        m_running.reset();
        if (m_next >= m_commands.size()) {
            m_finished = true;
            return;
        }
        const Command& command = m_commands[m_next++];
        if (!Start(command, world, pointer, renderer)) {
            return;
        }
    }
}

// Returns true when the command is over and the next may start in this frame.
bool ScriptPlayer::Continue(World& world, PointerInput& pointer) {
    Running& r = *m_running;
    if (r.settling) {
        return true;
    }
    const std::string& verb = r.command->verb;
    if (verb == "wait") {
        return world.Time().now + 1e-6 >= r.endTime;
    }
    if (verb == "frames") {
        return world.Time().frame >= r.endFrame;
    }
    if (verb == "waitfor") {
        if (Resolve(world, r.key)) {
            return true;
        }
        if (world.Time().now + 1e-6 >= r.endTime) {
            Fail(*r.command, 1,
                 "no live object \"" + r.key + "\" within " + r.command->args[1] + " s");
        }
        return false;
    }
    r.settling = true;
    if (verb == "tap") {
        pointer.Queue(PointerAction::Up, r.to);
        return false;
    }
    if (verb == "key") {
        world.GetInput().QueueKeyUp(r.key);
        return false;
    }
    // drag
    const float t =
        r.seconds <= 0
            ? 1.0f
            : std::clamp(static_cast<float>((world.Time().now - r.startTime) / r.seconds), 0.0f,
                         1.0f);
    pointer.Queue(PointerAction::Move, {Lerp(r.from.x, r.to.x, t), Lerp(r.from.y, r.to.y, t)});
    if (t >= 1) {
        pointer.Queue(PointerAction::Up, r.to);
    } else {
        r.settling = false;
    }
    return false;
}

// Returns true when the command is over and the next may start in this frame.
bool ScriptPlayer::Start(const Command& c, World& world, PointerInput& pointer,
                         Renderer* renderer) {
    // A "maybe" command whose object is not live is skipped, and the next one starts now.
    auto object = [&](const std::string& name) -> SceneObject* {
        SceneObject* found = Resolve(world, name);
        if (!found && !c.optional) {
            Fail(c, 2, "no live object \"" + name + "\"");
        }
        return found;
    };
    auto running = [&]() -> Running& {
        m_running = std::make_unique<Running>();
        m_running->command = &c;
        m_running->startTime = world.Time().now;
        return *m_running;
    };
    if (c.verb == "wait") {
        running().endTime = world.Time().now + *Number(c.args[0]);
        return false;
    }
    if (c.verb == "waitfor") {
        Running& r = running();
        r.key = c.args[0];
        r.endTime = world.Time().now + *Number(c.args[1]);
        return false;
    }
    if (c.verb == "frames") {
        running().endFrame = world.Time().frame + *FrameCount(c.args[0]);
        return false;
    }
    if (c.verb == "tap" || c.verb == "press" || c.verb == "release") {
        SceneObject* target = object(c.rest);
        if (!target) {
            return c.optional;
        }
        const Vec2 at = DrawnCentre(*target);
        pointer.Queue(c.verb == "release" ? PointerAction::Up : PointerAction::Down, at);
        Running& r = running();
        r.to = at;
        r.settling = c.verb != "tap";
        return false;
    }
    if (c.verb == "drag") {
        Running& r = running();
        if (!DragEnds(c, r.from, r.to, object)) {
            m_running.reset();
            return c.optional;
        }
        r.seconds = static_cast<float>(*Number(c.args.back()));
        pointer.Queue(PointerAction::Down, r.from);
        return false;
    }
    if (c.verb == "pointer") {
        Vec2 at{};
        if (c.args.size() == 2) {
            at = Point(c.args[0], c.args[1]);
        } else if (SceneObject* target = object(c.args[0])) {
            at = DrawnCentre(*target);
        } else {
            return c.optional;
        }
        pointer.Queue(PointerAction::Move, at);
        running().settling = true;
        return false;
    }
    if (c.verb == "key") {
        world.GetInput().QueueKeyDown(c.args[0]);
        running().key = c.args[0];
        return false;
    }
    if (c.verb == "screenshot") {
        if (!renderer || !renderer->SaveScreenshot(world, c.rest)) {
            Fail(c, 2, "cannot write the screenshot " + c.rest);
            return false;
        }
        return true;
    }
    if (c.verb == "expect") {
        const bool seen = std::any_of(m_seen.begin(), m_seen.end(), [&](const std::string& line) {
            return line.find(c.rest) != std::string::npos;
        });
        m_seen.clear();
        if (!seen) {
            Fail(c, 1, "expected a trace line containing \"" + c.rest + "\"");
            return false;
        }
        return true;
    }
    m_finished = true; // quit
    return false;
}

SceneObject* FindScriptObject(const World& world, const std::string& name) {
    return Resolve(world, name);
}

} // namespace engine
