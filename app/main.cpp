#include <cstdio>
#include <string>

#include "content/FrameworkContent.h"
#include "engine/anim/AnimationDriver.h"
#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/audio/AudioDriver.h"
#include "engine/core/Runtime.h"
#include "engine/gesture/GestureDriver.h"
#include "engine/input/InputDriver.h"
#include "engine/particles/ParticleDriver.h"
#include "engine/physics/PhysicsDriver.h"
#include "engine/physics2d/Physics2DDriver.h"
#include "engine/platform/AppShell.h"
#include "engine/render/RenderDriver.h"
#include "engine/scene/SceneManager.h"
#include "engine/sprite/SpriteAnimationBindings.h"
#include "engine/text/Font.h"
#include "engine/util/Random.h"
#include "engine/util/TerminalText.h"
#include "framework/core/Game.h"
#include "game/GameContent.h"
#include "game/flow/GameApp.h"
#include "timecontrol/TimeControlContent.h"

namespace {

constexpr int kExitUsage = 2;

int UsageError(const std::string& message) {
    std::fprintf(stderr, "blocktime: %s\n%s", message.c_str(),
                 engine::LaunchOptions::Usage().c_str());
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    const engine::LaunchParseResult parsed = engine::LaunchOptions::Parse(argc, argv);
    if (!parsed.ok) return UsageError(parsed.error);
    const engine::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(engine::LaunchOptions::Usage().c_str(), stdout);
        return 0;
    }

    if (options.dataDir) {
        if (!engine::Application::SetPersistentDataPath(*options.dataDir)) {
            return UsageError("cannot use " + engine::TerminalText::Quoted(*options.dataDir) +
                              " as the data folder");
        }
    } else {
        // A missing save folder is logged; the game still starts and its saves report failure.
        engine::Application::InitializePersistentDataPath();
    }
    // Every generator made without a seed (the shared ones of the framework and the game) starts
    // from this one.
    engine::Random::SetDefaultSeed(options.seed);

    // Headless runs keep a manual real clock, so they are the same on every machine.
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.manualClock = options.headless;
    engine::Runtime runtime(runtimeOptions);
    engine::InputDriver input(runtime);
    // After input: its hook fills the frame's touches that the gestures read.
    engine::GestureDriver gestures(runtime);
    engine::Physics2DDriver physics2d(runtime);
    engine::PhysicsDriver physics3d(runtime);
    engine::RenderDriver render(runtime);
    engine::AnimationDriver animation(runtime);
    engine::ParticleDriver particles(runtime);
    engine::RegisterSpriteAnimationBindings();
    // Headless runs are silent; a desktop without sound falls back to the same null output.
    engine::AudioDriver audio(
        runtime, options.headless ? engine::AudioOutput::Null() : engine::AudioOutput::System());
    engine::Font::RegisterLoaders();
    // The host starts the framework (root, settings) and stays for the whole run.
    content::RegisterFrameworkContent();
    timecontrol::RegisterTimeControlContent();
    game::RegisterGameContent();
    // Scenes are known only once the content has registered them.
    if (options.scene && !engine::SceneManager::IsSceneRegistered(*options.scene)) {
        return UsageError("no scene named " + engine::TerminalText::Quoted(*options.scene));
    }
    game::GameApp::Install();
    if (options.scene) game::GameApp::SetStartScene(*options.scene);
    orvo::Game::Instance();
    // The game opens its start scene itself, through the scene director.
    engine::LaunchOptions shellOptions = options;
    shellOptions.scene.reset();
    engine::AppShell shell(shellOptions, engine::AppShell::EngineFor(runtime));
    return shell.Run();
}
