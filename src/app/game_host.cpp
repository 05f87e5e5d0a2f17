#include "app/game_host.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <limits>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "app/game_content.h"
#include "app/input_pump.h"
#include "core/assets/game_assets.h"
#include "core/data/deep_link_manager.h"
#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "engine/app/app.h"
#include "engine/app/clock.h"
#include "engine/app/frame_phase.h"
#include "engine/app/quit_work.h"
#include "engine/art/manifest_atlas.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/device/device.h"
#include "engine/device/link_inbox.h"
#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/process_setup.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/tasks/worker.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_sprites.h"
#include "localserver/launch_server.h"
#include "server/server_settings.h"

namespace coilbreak {

namespace {

constexpr std::string_view kMixerPath = "audio/Mixers/MainAudioMixer";
// Canvases draw after the world's cameras; debug overlays may go above them.
constexpr int kCanvasOverlayOrder = 100;
// Beside the platform's events, before the widgets see them.
constexpr int kArrivedLinksOrder = -20;

uint64_t SeedFromTime() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) | 1;
}

// No display answered: the one that the environment names, when it names one (a desktop's
// display gone, a mistyped DISPLAY), or else none was named at all (a remote shell).
std::string NoDisplayMessage() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* display = std::getenv(name);
        if (display && *display)
            return fmt::format("Coilbreak could not reach the display that {} names ({}).", name, display);
    }
    return "Coilbreak found no display to open its window on; start it from a desktop session "
           "(DISPLAY or WAYLAND_DISPLAY set).";
}

}  // namespace

std::unique_ptr<GameHost> GameHost::Start(const HostOptions& options, std::string* error) {
    std::unique_ptr<GameHost> host(new GameHost());
    host->options_ = options;
    if (!host->Open(error)) return nullptr;
    return host;
}

bool GameHost::Open(std::string* error) {
    engine::SetUpProcess();
    // The folder and its lock come first, so a refused second launch touches nothing.
    device_ = engine::Device::Open(options_.launch.dataFolder, error, options_.whileFolderHeld);
    if (!device_) return false;
    // The pipe for the links of later launches stands as long as the folder is held, but for the
    // end (it goes first there): a launch that finds the folder held with no pipe waits for the
    // game to end. Links that come while the game starts wait in it for the link manager.
    links_ = engine::LinkInbox::Open(device_->Folder().Path());
    // A crash from here on is reported in the folder: the rest of the crash reports begin with the
    // first frame, after the launch's heaviest work (the content read, the window opened).
    engine::OutsideWorld::CrashReports().CatchFatalSignals();
    if (!ConnectServer(error)) return false;
    // The content is read on the worker thread while the window opens: neither needs the other,
    // and each takes about a tenth of the launch. Nothing read there touches the screen or the
    // environment, which opening the window changes.
    std::vector<std::string> faults;
    std::optional<std::filesystem::path> root = GameContent::FindRoot(faults);
    if (!root) return LoadContent(nullptr, faults, error);  // says where it looked
    std::future<std::unique_ptr<GameContent>> reading =
        engine::StartOnWorker([&root, &faults] { return GameContent::LoadFrom(*root, faults); });
    const bool screenOpened = OpenScreen(error);
    if (!LoadContent(reading.get(), faults, error) || !screenOpened || !OpenDrawingAndSound(error))
        return false;
    StartApp();
    return true;
}

// The frame loop, with the links that the game was opened with and that later launches hand over,
// the pointer and keys, the clipboard and the first scene.
void GameHost::StartApp() {
    app_ = std::make_unique<engine::App>(engine::AppSetup{
        .clock = options_.clock,
        .seed = options_.seed ? options_.seed : SeedFromTime(),
        .device = device_.get(),
        .deterministic = options_.deterministic,
    });
    // A link the game was opened with is handled as the link manager starts; those that later
    // launches hand over, as they arrive.
    if (!options_.launch.link.empty()) cb::DeepLinkManager::SetLaunchUrl(options_.launch.link);
    linksPhase_ = engine::FramePhases::Add(
        engine::Phase::Input, "arrived links", [this] { TakeArrivedLinks(); }, kArrivedLinksOrder);
    input_ = std::make_unique<InputPump>(*platform_, *app_);
    engine::TextInput::copyToClipboard = [platform = platform_.get()](const std::string& text) {
        platform->SetClipboardText(text);
    };
    if (!options_.startScene.empty()) engine::Scenes::Load(options_.startScene).Forget();
}

// The game server named on the command line, or else the local one, started in the data folder.
bool GameHost::ConnectServer(std::string* error) {
    if (!options_.launch.server.empty()) {
        engine::Log::Info("Game server: {}", options_.launch.server);
        cb::ServerSettings::SetBaseUrl(options_.launch.server);
        return true;
    }
    localServer_ = cb::local::StartLaunchServer(device_->Folder().Path(), 0, error, options_.seed);
    if (!localServer_) return false;
    cb::ServerSettings::SetBaseUrl(localServer_->BaseUrl());
    engine::Log::Info("Game server: the local server at {}", localServer_->BaseUrl());
    localServerPort_ = localServer_->Port();
    return true;
}

bool GameHost::LoadContent(std::unique_ptr<GameContent> content, const std::vector<std::string>& faults,
                           std::string* error) {
    content_ = std::move(content);
    for (const std::string& fault : faults) engine::Log::Error("{}", fault);
    if (!content_) {
        *error =
            "Coilbreak cannot find its content (the assets folder); reinstall it or set COILBREAK_ASSETS.";
        return false;
    }
    if (!options_.language.empty() && !content_->SetLanguage(options_.language)) {
        *error = "Unknown language " + options_.language + "; the game speaks en, ko, ja and zh-TW.";
        return false;
    }
    // The texts the screens look up start in the player's stored choice or else the device's
    // language, and a choice that only confirms that start tells nobody, so the templates' @texts
    // and the fonts start there too: on a machine that speaks Korean they stayed English beside
    // the Korean looked up, "Tap to continue" under the first speech box's Korean.
    if (options_.language.empty())
        content_->SetLanguage(cb::LocalizationManager::GetCurrentLanguageCultureCode());
    // The player's choice in the settings, and the stored one at the next launch, reach the
    // templates' @texts and the fonts too, not only the texts that the screens look up.
    localeListener_ = cb::LocalizationLibrary::Instance().AddLocaleListener(
        [content = content_.get()](const std::string& code) { content->SetLanguage(code); });
    // What was read here is not read again: the game's texts and its sprites' manifest.
    cb::LocalizationLibrary::Instance().UseReadTexts(content_->SharedTexts());
    cb::UseGameSpriteManifest(content_->Manifest());
    return true;
}

// The window, or the headless screen.
bool GameHost::OpenScreen(std::string* error) {
    engine::PlatformFailure failure = engine::PlatformFailure::NoWindow;
    platform_ = engine::Platform::Start({.headless = options_.headless}, &failure);
    if (!platform_) {
        *error = failure == engine::PlatformFailure::NoDisplay
                     ? NoDisplayMessage()
                     : "Coilbreak could not open a window; the log in the data folder says why.";
        return false;
    }
    return true;
}

// The screen's drawing and glyph pages, and the sound.
bool GameHost::OpenDrawingAndSound(std::string* error) {
    graphics_ = std::make_unique<engine::Graphics>(platform_->GetRenderer());
    engine::ServeFromManifest(graphics_->Atlas(), content_->Manifest());
    glyphPages_ = std::make_unique<engine::AtlasTextures>(platform_->GetRenderer(),
                                                          engine::FontLibrary::Shared().Atlas());
    canvasOverlay_ = graphics_->AddOverlay(kCanvasOverlayOrder, [this] { DrawCanvases(); });

    audio_ = std::make_unique<engine::AudioSystem>();
    if (!options_.headless && !audio_->OpenDevice()) engine::Log::Info("No sound device: playing silently");
    audio_->SetMixer(content_->GetAssets().Load<engine::AudioMixer>(kMixerPath));
    return true;
}

GameHost::~GameHost() {
    // A game that ends acts on no link any more: those handed over since its last frame go back to
    // their launches, which start the game with them once this one has let go of its folder.
    links_.reset();
    if (app_ && app_->QuitRequested()) FinishQuitWork();
    engine::TextInput::copyToClipboard = nullptr;
    if (linksPhase_) engine::FramePhases::Remove(linksPhase_);
    input_.reset();
    app_.reset();  // every scene and its objects, while drawing and sound still stand
    if (graphics_) graphics_->RemoveOverlay(canvasOverlay_);
    engine::UiSprites::Clear();
    glyphPages_.reset();
    graphics_.reset();
    audio_.reset();
    platform_.reset();
    if (localeListener_) cb::LocalizationLibrary::Instance().RemoveLocaleListener(localeListener_);
    if (content_) {
        cb::LocalizationLibrary::Instance().UseReadTexts(nullptr);
        cb::UseGameSpriteManifest(nullptr);
    }
    content_.reset();
    // The folder goes last: the next launch may take it at once, and open the store in it.
    localServer_.reset();
    device_.reset();
}

void GameHost::DrawCanvases() {
    if (!drawsCanvases) return;
    if (!canvasList_) canvasList_ = std::make_unique<engine::DrawList>();
    engine::UiRenderer::DrawAll(*canvasList_, graphics_->CanvasFit(), glyphPages_.get());
    graphics_->Submit(*canvasList_);
}

void GameHost::Frame() { app_->Frame(); }

// A link handed over reaches the link manager as a link that the system brings to a running app
// does: the manager takes its own and ignores the rest. Until the manager listens, the links wait
// in the pipe, as the one that opened the game waits for it.
void GameHost::TakeArrivedLinks() {
    if (!links_ || !cb::DeepLinkManager::Listening()) return;
    for (const std::string& link : links_->TakeArrived()) cb::DeepLinkManager::Deliver(link);
}

void GameHost::FinishQuitWork() {
    engine::Task<> work = engine::QuitWork::RunAll();
    for (int frame = 0; frame < kQuitWorkFrameLimit && !work.IsDone(); ++frame) app_->Frame();
}

bool GameHost::QuitRequested() const { return app_->QuitRequested(); }

void GameHost::Run() { RunFor(std::numeric_limits<double>::infinity()); }

void GameHost::RunFor(double seconds) {
    engine::SteadyClock realTime;  // the pace is the player's time, whatever clock the frames read
    const double end = realTime.Now() + seconds;
    while (!QuitRequested() && realTime.Now() < end) {
        Frame();
        TakeUpDisplayRequest();
        const double now = realTime.Now();
        idlePace_.Seen(input_->EventsSeen(), now);
        const int rate = idlePace_.FrameRate(engine::Display::Requested().targetFrameRate,
                                             engine::Scenes::Active().Name(), now);
        const double wait = pacer_.WaitAfterFrame(now, rate);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

// The window applies what the game asked of the screen since the last frame, once per request.
void GameHost::TakeUpDisplayRequest() {
    const uint64_t requests = engine::Display::RequestCount();
    if (requests == appliedDisplayRequests_) return;
    appliedDisplayRequests_ = requests;
    platform_->ApplyDisplay(engine::Display::Requested());
}

void GameHost::StopLocalServer() { localServer_.reset(); }

bool GameHost::RestartLocalServer(std::string* error) {
    if (localServerPort_ == 0) {
        *error = "This launch talks to another server.";
        return false;
    }
    localServer_.reset();
    localServer_ =
        cb::local::StartLaunchServer(device_->Folder().Path(), localServerPort_, error, options_.seed);
    return localServer_ != nullptr;
}

}  // namespace coilbreak
