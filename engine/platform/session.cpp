#include "engine/platform/session.h"

#include "engine/platform/data_folder.h"
#include "engine/platform/runner.h"
#include "engine/scene/world.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

bool Session::ReachedLimit() const {
    if (world.QuitRequested() || ScriptFinished()) {
        return true;
    }
    if (options.frames && world.Time().frame >= *options.frames) {
        return true;
    }
    return options.seconds && world.Time().now + 1e-6 >= *options.seconds;
}

void Session::BeforeFrame() {
    if (script) {
        script->BeforeFrame(world, pointer, renderer.get());
    }
}

int Session::Finish() {
    if (options.screenshot && renderer) {
        renderer->SaveScreenshot(world, *options.screenshot);
    }
    if (script && script->Failure()) {
        std::fprintf(stderr, "%s\n", script->Failure()->message.c_str());
        return script->Failure()->exitCode;
    }
    return world.ExitCode();
}

void LeaveUnlessClean(const RunOptions& options, int code) {
    if (options.cleanExit) {
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

void SetUpWorld(World& world, const RunOptions& options, const GameDefinition& game) {
    world.SetScreenSize(game.canvas);
    if (auto folder = PrivateDataFolder(options.dataDir, game.name)) {
        world.SetDataFolder(*folder);
    }
    world.Resources().SetRoot(options.contentDir ? *options.contentDir : game.defaultContentDir);
    if (game.prepareWorld) {
        game.prepareWorld(world);
    }
    if (game.registerScenes) {
        game.registerScenes(world);
    }
}

} // namespace engine
