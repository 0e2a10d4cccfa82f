#include "engine/platform/script_player.h"

#include "engine/draw/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"
#include "engine/ui/pointer_input.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Verb, then the argument counts it accepts; -1 takes the rest of the line as one text.
struct VerbRule {
    std::string_view verb;
    int minArgs;
    int maxArgs;
};
constexpr std::array<VerbRule, 12> kVerbs{{
    {"wait", 1, 1},
    {"waitfor", 2, 2},
    {"frames", 1, 1},
    {"tap", -1, -1},
    {"press", -1, -1},
    {"release", -1, -1},
    {"drag", 3, 4},
    {"pointer", 2, 2},
    {"key", 1, 1},
    {"screenshot", -1, -1},
    {"expect", -1, -1},
    {"quit", 0, 0},
}};

std::optional<float> Number(const std::string& text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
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
    if (rule->minArgs < 0) {
        return command.rest.empty() ? command.verb + " needs an argument" : "";
    }
    if (count < rule->minArgs || count > rule->maxArgs) {
        return "wrong number of arguments for " + command.verb;
    }
    const bool numeric =
        command.verb == "wait" || command.verb == "frames" || command.verb == "pointer";
    const bool named = command.verb == "drag" || command.verb == "waitfor";
    const std::size_t firstNumber =
        command.verb == "drag" ? 1 + (count == 3 ? 1 : 0) : (command.verb == "waitfor" ? 1 : 0);
    for (std::size_t i = firstNumber; i < command.args.size(); ++i) {
        if ((numeric || named) && !Number(command.args[i])) {
            return "\"" + command.args[i] + "\" is not a number";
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
    if (command.verb == "drag") {
        return command.args.size() == 3 ? std::vector<std::string>{command.args[0], command.args[1]}
                                        : std::vector<std::string>{command.args[0]};
    }
    return {};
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
    std::ifstream in(file);
    if (!in) {
        failure = {2, file.string() + ":0: cannot read the script"};
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), failure);
}

std::unique_ptr<ScriptPlayer> ScriptPlayer::Parse(const std::string& text, std::string sourceName,
                                                  ScriptFailure& failure) {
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
    auto object = [&](const std::string& name) -> SceneObject* {
        SceneObject* found = Resolve(world, name);
        if (!found) {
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
        running().endFrame = world.Time().frame + static_cast<long long>(*Number(c.args[0]));
        return false;
    }
    if (c.verb == "tap" || c.verb == "press" || c.verb == "release") {
        SceneObject* target = object(c.rest);
        if (!target) {
            return false;
        }
        const Vec2 at = DrawnCentre(*target);
        pointer.Queue(c.verb == "release" ? PointerAction::Up : PointerAction::Down, at);
        Running& r = running();
        r.to = at;
        r.settling = c.verb != "tap";
        return false;
    }
    if (c.verb == "drag") {
        SceneObject* from = object(c.args[0]);
        SceneObject* to = c.args.size() == 3 ? object(c.args[1]) : from;
        if (!from || !to) {
            return false;
        }
        Running& r = running();
        r.from = DrawnCentre(*from);
        r.to = c.args.size() == 3 ? DrawnCentre(*to) : Vec2{*Number(c.args[1]), *Number(c.args[2])};
        r.seconds = *Number(c.args.back());
        pointer.Queue(PointerAction::Down, r.from);
        return false;
    }
    if (c.verb == "pointer") {
        pointer.Queue(PointerAction::Move, {*Number(c.args[0]), *Number(c.args[1])});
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

} // namespace engine
