/*
 * Holds the parts of a run that do not depend on who drives the frames: preparing the world,
 * pausing it, deciding when to stop and settling the exit code. SetUpWorld has to succeed before
 * the first scene loads, because it sets the content root and registers the scenes. From then on a
 * loop calls BeforeFrame and tests ReachedLimit around its frames, and calls Finish once at the
 * end. Hide and Show keep no state of their own but use the world's paused flag.
 */
#include "engine/platform/session.h"

#include "engine/audio/audio_system.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/runner.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace engine {

void Session::AwaitFirstScene() {
    // get() leaves the future invalid, so a second call returns at once. Calling get() on an
    // invalid future is undefined, hence the test.
    if (firstScene.valid()) {
        firstScene.get();
    }
}

bool Session::ReachedLimit() const {
    if (world.QuitRequested() || ScriptFinished()) {
        return true;
    }
    if (options.frames && world.Time().frame >= *options.frames) {
        return true;
    }
    // Sums of frame times such as 1/60 can land a hair under the limit. With the slack, a time of
    // 0.9999995 meets a limit of 1 instead of costing one more frame.
    return options.seconds && world.Time().now + 1e-6 >= *options.seconds;
}

void Session::BeforeFrame() {
    if (script) {
        script->BeforeFrame(world, pointer, renderer.get());
    }
}

int Session::Finish() {
    // Taken before the script's failure is looked at, so a failed script still leaves its picture.
    // A run that has no renderer counts as a failed screenshot.
    const bool shotFailed =
        options.screenshot && (!renderer || !renderer->SaveScreenshot(world, *options.screenshot));
    if (script && script->Failure()) {
        std::fprintf(stderr, "%s\n", script->Failure()->message.c_str());
        return script->Failure()->exitCode;
    }
    // The picture asked for is the run's result: without it the run did not do its job.
    if (shotFailed) {
        std::fprintf(stderr, "--screenshot %s: cannot write the screenshot\n",
                     options.screenshot->string().c_str());
        return 2;
    }
    return world.ExitCode();
}

void Session::Hide() {
    // A repeated Hide stops here and does not cancel pointers or pause the audio twice. Since the
    // paused flag is the only record, a world paused by other means also counts as hidden.
    if (world.Paused()) {
        return;
    }
    pointer.CancelAll(world);
    world.SetPaused(true);
    if (AudioSystem* audio = AudioSystem::Of(world)) {
        audio->Pause();
    }
    Trace("window", "hidden: the game waits");
}

void Session::Show() {
    if (!world.Paused()) {
        return;
    }
    world.SetPaused(false);
    if (AudioSystem* audio = AudioSystem::Of(world)) {
        audio->Resume();
    }
    Trace("window", "shown: the game goes on");
}

bool Session::Hidden() const {
    return world.Paused();
}

void LeaveUnlessClean(const RunOptions& options, int code) {
    if (options.cleanExit) {
        return;
    }
    // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output
    // would be lost without these two calls. With cleanExit the function returns, and the caller
    // has to end the run itself.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

namespace {

ContentChoice ChooseContent(const RunOptions& options, const GameDefinition& game) {
    ContentSearch search;
    search.fromCommandLine = options.contentDir;
    search.environmentName = game.contentEnvironment;
    // A game that names no variable skips the lookup, and an unset variable leaves fromEnvironment
    // untouched.
    if (const char* value = game.contentEnvironment.empty()
                                ? nullptr
                                : std::getenv(game.contentEnvironment.c_str())) {
        search.fromEnvironment = value;
    }
    if (!game.contentBesideProgram.empty()) {
        search.programFolder = ProgramFolder();
    }
    search.besideProgram = game.contentBesideProgram;
    search.fallback = game.defaultContentDir;
    search.required = game.requiredContent;
    return FindContentFolder(search);
}

// Why the screenshot asked for could not be written at the end of the run, checked before the
// run starts so that a long run does not end without it; nullopt when it can.
std::optional<std::string> ScreenshotRefusal(const std::filesystem::path& file) {
    std::error_code error;
    // A bare name such as "shot.png" has an empty parent path, which is no directory, so the
    // current folder stands in for it.
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    // The overload taking an error code does not throw: a file that does not exist yet just gives
    // false and goes on to the folder check.
    if (std::filesystem::is_directory(file, error)) {
        return "--screenshot " + file.string() + ": is a folder";
    }
    if (!std::filesystem::is_directory(folder, error) || ::access(folder.c_str(), W_OK) != 0) {
        return "--screenshot " + file.string() + ": cannot write in " + folder.string();
    }
    return std::nullopt;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

} // namespace

// Stops at the first refusal, which leaves the world partly set up, so a caller that gets a reason
// must not go on to load a scene.
std::optional<std::string> SetUpWorld(World& world, const RunOptions& options,
                                      const GameDefinition& game) {
    world.SetScreenSize(game.canvas);
    if (options.screenshot) {
        if (auto refused = ScreenshotRefusal(*options.screenshot)) {
            return refused;
        }
    }
    // Having no data folder is an error only when the command line named one. Otherwise the run
    // goes on without setting any.
    if (auto folder = PrivateDataFolder(options.dataDir, game.name)) {
        world.SetDataFolder(*folder);
    } else if (options.dataDir) {
        return "--data-dir " + options.dataDir->string() + ": cannot keep the save file there";
    }
    const ContentChoice content = ChooseContent(options, game);
    // The choice holds either a reason as a string or the folder as a path, so the std::get after
    // this test cannot throw.
    if (const auto* reason = std::get_if<std::string>(&content)) {
        return *reason;
    }
    world.Resources().SetRoot(std::get<std::filesystem::path>(content));
    // Runs once the data folder and content root are set, so the game's services can use both, and
    // before the scenes are registered.
    if (game.prepareWorld) {
        game.prepareWorld(world);
    }
    if (game.registerScenes) {
        game.registerScenes(world);
    }
    const std::string& scene = options.scene ? *options.scene : game.firstScene;
    // Checked only after registration, as before it even a right name would be unknown.
    if (!world.HasScene(scene)) {
        return (options.scene ? "--scene " : "first scene ") + scene +
               ": no such scene (there are: " + Joined(world.SceneNames()) + ")";
    }
    return std::nullopt;
}

} // namespace engine
