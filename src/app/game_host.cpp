/*
 * Builds a playable game around one engine and advances it frame by frame. The constructor seeds
 * the random numbers, opens the store, hands the engine its scenes and installs the back ends;
 * start() then loads the first scene, and runInteractive() repeats frame() until the engine is
 * asked to quit. Scripts and tests call frame() themselves and reach the back ends through the
 * std::function members filled in here.
 */
#include "app/game_host.h"

#include "app/quit_signals.h"
#include "game/flow/save_problem_notice.h"
#include "game_registry.h"
#include "platform/audio/install_audio.h"
#include "platform/core/log.h"
#include "platform/gui/gui_system.h"
#include "platform/host/event_pump.h"
#include "platform/host/frame_clock.h"
#include "platform/host/user_folder.h"
#include "platform/input/input_system.h"
#include "platform/packages/ads/advertisement.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/install_render.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/store/open_store.h"
#include "platform/store/store_path.h"

#include <chrono>

namespace offroad {

GameHost::GameHost(const HostOptions& options) : options_(options) {
    registerAllComponents();
    // seedGiven decides, not the value: a given seed of 0 is used as it is.
    unsigned seed =
        options.seedGiven
            ? options.seed
            : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine_.random().seed(seed);
    std::string storePath = options.storePath;
    if (storePath.empty())
        storePath = eng::defaultStorePath(eng::userDataFolder("offroad-studio", "offroad"));
    engine_.setStore(eng::openStore(storePath, [](const std::string& m) { eng::Log::warning(m); }));
    engine_.setSceneLoader(&scenes_);
    engine_.setBuildList(eng::SceneFiles::readBuildList());

    // Back ends, in the order their frame hooks run (each install adds its system).
    // -- install: input
    eng::installInput(engine_);
    // -- install: physics
    eng::installPhysics(engine_);
    // -- install: audio
    eng::installAudio(engine_, options.headless);
    // -- install: render
    eng::RenderOptions render;
    // Only a headless run without offscreenRendering gets the Null back end; a windowed run uses
    // GL whatever that option says.
    render.backend = options.headless && !options.offscreenRendering ? eng::RenderBackend::Null
                                                                     : eng::RenderBackend::GL;
    render.offscreen = options.headless;
    render.width = options.width;
    render.height = options.height;
    render.fullscreen = options.fullscreen;
    render.buildNullViews = options.buildViews;
    render.quality = options.quality;
    eng::installRender(engine_, render);
    // -- install: gui
    eng::installGui(engine_);
    // This callback and the screenshot one capture `this`, so neither may be called after the host
    // is gone.
    pressUiButton = [this](eng::Object& o) { return eng::pressUiButton(engine_, o); };
    // -- install: packages
    eng::ads::installAds(engine_);

    screenshot = [this](const std::string& path) {
        if (!eng::saveScreenshot(engine_, path)) return false;
        // A window with no finished frame yet is read at the end of the next one.
        auto* rs = eng::RenderSystem::of(engine_);
        // The extra frame is a full one: it also moves the game on by frameTime.
        if (rs && rs->screenshotPending()) frame(options_.frameTime);
        return true;
    };
    stopBody = [](eng::Object& o) {
        if (auto* body = o.getComponentInParent<eng::RigidBody>()) body->stop();
    };
    // Headless runs leave pumpEvents empty, which is why frame() tests it before the call.
    if (!options.headless) {
        events_ = std::make_unique<eng::EventPump>(engine_);
        pumpEvents = [this] { events_->poll(); };
    }
}

// Defined here because the header only forward-declares EventPump, and unique_ptr needs the
// complete type to delete it.
GameHost::~GameHost() = default;

void GameHost::frame(float dt) {
    // Asked before the engine's frame, so a signal still gets this one frame before
    // runInteractive() sees the request and stops.
    if (quitSignal() != 0) engine_.quit();
    if (pumpEvents) pumpEvents();
    engine_.frame(dt);
    // Tried after each frame until it returns true once, then not again for this host.
    if (!saveProblemShown_) saveProblemShown_ = SaveProblemNotice::showWhenNeeded(engine_);
}

bool GameHost::start() {
    std::string first = options_.firstScene;
    if (first.empty() && !engine_.buildList().empty()) first = engine_.buildList().front();
    if (first.empty()) {
        eng::Log::error("no scene to start with: the build list is empty");
        return false;
    }
    engine_.loadScene(first);
    frame(options_.frameTime);
    // The outcome is known only after the frame above has made the switch.
    return !engine_.lastLoadFailed();
}

int GameHost::screenWidth() const {
    return options_.width;
}
int GameHost::screenHeight() const {
    return options_.height;
}

int GameHost::runInteractive() {
    // Real time: each frame lasts what the last one took, capped so a stall is not a jump.
    eng::FrameClock clock;
    while (!engine_.quitRequested()) {
        float dt = clock.tick();
        if (options_.headless) dt = options_.frameTime;
        // After a 2 s stall the game advances by 0.1 s. The cap also holds for a headless
        // frameTime above 0.1.
        frame(std::min(dt, 0.1f));
    }
    return 0;
}

} // namespace offroad
