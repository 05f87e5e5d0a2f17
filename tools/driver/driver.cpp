#include "driver/driver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "app/gallery/gallery.h"
#include "app/game_content.h"
#include "app/input_pump.h"
#include "core/text/language_codes.h"
#include "core/text/localization_manager.h"
#include "driver/script.h"
#include "driver/step_registry.h"
#include "engine/app/app.h"
#include "engine/device/address_opener.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/device/system_locale.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"
#include "engine/records/record_json.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/templates/component_registry.h"
#include "localserver/families/crew_texts.h"
#include "localserver/local_controls.h"
#include "localserver/local_server.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/built_on_demand.h"

namespace driver {

namespace {

constexpr std::string_view kShotFolder = "shots";
constexpr std::string_view kDefaultLanguage = "en";
constexpr int kLaunchFrames = 2;
constexpr std::string_view kOpenNothing = "true";
constexpr std::string_view kStartGallery = "gallery";
constexpr std::string_view kStartGame = "game";
constexpr std::string_view kStartTutorial = "tutorial";
constexpr std::string_view kStartOnDevice = "on";
// After the tutorial's own step of the save apply.
constexpr int kTutorialDonePlace = 8;

// The record of a player who went through the whole tutorial, refinement guide included.
engine::Task<> MarkTutorialDone(std::shared_ptr<cb::TutorialSaveDataType> record) {
    auto tutorial = cb::Managers::Find<cb::TutorialManager>();
    if (!tutorial || !record || record->isCompleted) co_return;
    record->isCompleted = true;
    record->SetCurrentStepEnum(cb::ETutorialStep::Completed);
    record->currentBlock = 5;
    record->completedBlocks = {1, 2, 3, 4, 5};
    record->epicRefinementTutorialShown = true;
    tutorial->LoadFromSaveData(record);
    if (auto saves = cb::Managers::Find<cb::SaveDataManager>())
        saves->SaveDataAsync(cb::ESaveDataType::Tutorial, engine::ShareRecord(record)).Forget();
}

// The node bound to a field of that name ("_closeButton") on the node's components or those below
// it, the nearest first.
engine::Node* FindBoundField(engine::Node& node, std::string_view field) {
    for (engine::Component* component : node.Components()) {
        const engine::ComponentRegistry::Entry* entry = engine::ComponentRegistry::Get().Find(*component);
        if (!entry) continue;
        std::vector<engine::FieldHandle> fields;
        entry->fields(*component, fields);
        for (const engine::FieldHandle& handle : fields)
            if (handle.name == field)
                if (engine::Node* bound = handle.BoundNode()) return bound;
    }
    for (engine::Node* child : node.Children())
        if (engine::Node* bound = FindBoundField(*child, field)) return bound;
    return nullptr;
}

// The node at a path below `from`: a path of names ("Panel/Close"), else one whose first name
// stands anywhere below, as a node's name or as the field a template bound it to.
engine::Node* FindBelow(engine::Node& from, std::string_view path) {
    if (engine::Node* node = from.Find(path)) return node;
    size_t next = path.find('/');
    std::string_view firstName = path.substr(0, next);
    engine::Node* first = from.FindDescendant(firstName);
    if (!first) first = FindBoundField(from, firstName);
    if (!first || next == std::string_view::npos) return first;
    // A row or a folded section that waits to be built is built once a path names what it holds.
    return FindBelow(cb::BuiltOnDemand::Built(*first), path.substr(next + 1));
}

engine::Node* FindRoot(const engine::Scene& scene, std::string_view name) {
    for (engine::Node* root : scene.Roots())
        if (root->Name() == name && !root->IsDestroyPending()) return root;
    return nullptr;
}

}  // namespace

Driver::Driver(DriverOptions options) : options_(std::move(options)) {
    // The device speaks the run's language, whatever the machine's: the texts the localisation
    // manager looks up follow it as the game's own texts do.
    cb::SetDeviceLanguageForTesting(options_.language.empty() ? kDefaultLanguage : options_.language);
    engine::HttpClient::SetWaitForReplies(true);
    // Nothing opens a browser or a mail program during a driven run.
    engine::AddressOpener::SetProgram(std::string(kOpenNothing));
    // A text the game looks up that no language holds would show its key instead: the run's log
    // names it, and the step fails.
    cb::LocalizationManager::SetMissingTextListener([this](std::string_view key) {
        engine::Log::Warn("missing text {}: its key would show", key);
        if (firstMissingText_.empty()) firstMissingText_ = std::string(key);
    });
}

Driver::~Driver() {
    host_.reset();
    cb::LocalizationManager::SetMissingTextListener({});
}

void Driver::Launch() {
    coilbreak::HostOptions host{
        .launch = options_.launch,
        .headless = !options_.window,
        .clock = &clock_,
        .seed = options_.seed,
        .deterministic = true,
        .language = options_.language,
        .startScene = startScene_,
    };
    std::string error;
    host_ = coilbreak::GameHost::Start(host, &error);
    if (!host_) throw StepFailed(error);
    // Without a display nobody sees a frame but the ones shot: filling the others' pixels in
    // software took nine tenths of a run.
    host_->GetGraphics().GetRenderer().windowOnlyForShots = !options_.window;
    if (!launched_ && !options_.language.empty()) StoreLanguageChoice();
    launched_ = true;
    // The first frame builds the start scene, the next lays it out.
    Frames(kLaunchFrames);
}

// The run's language as the player's own choice, which the login keeps over the server's country.
// Only the first launch stores it: a later one keeps what the script chose in the settings.
void Driver::StoreLanguageChoice() {
    engine::KeyValueStore& settings = host_->GetDevice().Settings();
    settings.SetString(cb::LocalizationManager::kSelectedLocaleKey, options_.language);
    settings.Flush();
}

void Driver::Relaunch(bool orderly, std::string_view language) {
    if (orderly) host_->GetApp().Quit();
    host_.reset();
    if (!language.empty()) {
        options_.language = std::string(language);
        cb::SetDeviceLanguageForTesting(options_.language);
        launched_ = false;  // so that the launch stores it as the player's choice
    }
    Launch();
}

// The HalfAnniversary edition runs 21 days in 28 by the clock, and a driven run's calendar stands in
// one: its showcase, shown once an edition to every player past stage 2004, would greet every
// later lobby of every script. A run meets the event only when its script asks (`server set
// haActive -1`, the clock's editions, or 1).
void Driver::SwitchOffTheHalfAnniversary() {
    if (cb::local::LocalServer* server = host_->LocalServer())
        cb::local::LocalControls::SetInt(server->Database(), cb::local::LocalControls::kHaActive, 0);
}

std::string Driver::StartSceneFor(const std::vector<std::string>& words) {
    constexpr std::string_view kUsage =
        "usage: start game|tutorial|gallery, or start game|tutorial on LOCALE";
    if (words.size() == 2 && words[1] == kStartGallery) return std::string(coilbreak::kGalleryScene);
    const bool onDevice = words.size() == 4 && words[2] == kStartOnDevice;
    if (words.size() != 2 && !onDevice) throw StepFailed(std::string(kUsage));
    if (words[1] == kStartTutorial)
        playTutorial_ = true;
    else if (words[1] != kStartGame)
        throw StepFailed(std::string(kUsage));
    if (onDevice) StartOnDevice(words[3]);
    return std::string(coilbreak::kGameStartScene);
}

namespace {
// A language with its territory ("ko_KR.UTF-8"), or the locale of a machine set to none ("C",
// "POSIX", "C.UTF-8"), which a stranger's minimal install may well have.
bool IsLocaleName(std::string_view locale) {
    const std::string_view name = locale.substr(0, locale.find('.'));
    return name.find('_') != std::string_view::npos || name == "C" || name == "POSIX";
}
}  // namespace

// A stranger's first launch on a machine of that locale ("ko_KR.UTF-8"): the game is told no
// language and stores no choice, and it and its local server read the locale as a player's machine
// gives it, the game for its language and the server for a new account's country. Every variable
// that names the locale names that one, so that neither reads the runner's own from another.
void Driver::StartOnDevice(std::string_view locale) {
    if (!IsLocaleName(locale))
        throw StepFailed(fmt::format("start: {} is no locale such as ko_KR.UTF-8 or C", locale));
    options_.language.clear();
    const std::string value(locale);
    for (const char* variable : engine::kLocaleVariables) setenv(variable, value.c_str(), 1);
    cb::SetDeviceLanguageForTesting(value);
}

int Driver::FramesFor(double seconds) {
    return std::max(0, static_cast<int>(std::lround(seconds / frameSeconds_)));
}

void Driver::SetFrameRate(double perSecond) {
    frameSeconds_ = 1 / perSecond;
    clock_.SetStep(frameSeconds_);
}

void Driver::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        host_->Frame();
        ++framesPlayed_;
        if (host_->QuitRequested()) throw StepFailed("the game quit");
        for (auto& [name, work] : afterFrame_) work();
    }
}

void Driver::SetAfterFrame(const std::string& name, std::function<void()> work) {
    if (work)
        afterFrame_[name] = std::move(work);
    else
        afterFrame_.erase(name);
}

bool Driver::RunUntil(const std::function<bool()>& done, double seconds) {
    int limit = FramesFor(seconds);
    for (int i = 0; i <= limit; ++i) {
        if (done()) return true;
        if (i < limit) Frames(1);
    }
    return false;
}

void Driver::Touch(engine::InputEventType type, engine::Vec2 canvas, bool pressed) {
    engine::InputEvent event;
    event.type = type;
    event.pointer = 0;
    event.pressed = pressed;
    event.canvas = canvas;
    event.pixel = host_->GetPlatform().CanvasFit().CanvasToPixel(canvas);
    host_->Input().Inject(event);
}

void Driver::TapAt(engine::Vec2 canvas) {
    Touch(engine::InputEventType::PointerDown, canvas, true);
    Frames(1);
    Touch(engine::InputEventType::PointerUp, canvas, false);
    Frames(1);
}

void Driver::DragAlong(engine::Vec2 from, engine::Vec2 to, double seconds) {
    const int frames = std::max(1, FramesFor(seconds));
    Touch(engine::InputEventType::PointerDown, from, true);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
        Touch(engine::InputEventType::PointerMove, from + (to - from) * (static_cast<float>(i) / frames),
              true);
        Frames(1);
    }
    Touch(engine::InputEventType::PointerUp, to, false);
    Frames(1);
}

void Driver::TypeText(const std::string& text) {
    engine::InputEvent event;
    event.type = engine::InputEventType::Text;
    event.text = text;
    host_->Input().Inject(event);
}

engine::Node* Driver::FindScreen(std::string_view name) const {
    if (engine::Node* root = FindRoot(engine::Scenes::Active(), name)) return root;
    return FindRoot(engine::Scenes::Persistent(), name);
}

engine::Node* Driver::FindTarget(std::string_view target) const {
    size_t slash = target.find('/');
    std::string_view screenName = target.substr(0, slash);
    engine::Node* screen = FindScreen(screenName);
    if (!screen) throw StepFailed(fmt::format("no screen {}", screenName));
    if (slash == std::string_view::npos) return screen;
    std::string_view path = target.substr(slash + 1);
    if (engine::Node* node = FindBelow(*screen, path)) return node;
    throw StepFailed(fmt::format("no {} in {}", path, screenName));
}

namespace {

// The local server's own texts, which it writes in the player's language: a script names them as it
// names a key, "@{server.welcome_mail}".
struct ServerText {
    std::string_view key;
    std::span<const cb::local::CrewText> (*texts)();
};
constexpr ServerText kServerTexts[] = {
    {"server.welcome_mail", &cb::local::WelcomeMailTexts},
    {"server.standing_notice", &cb::local::StandingNoticeTexts},
};

}  // namespace

std::string Driver::TextOf(std::string_view key) {
    const coilbreak::GameContent& content = host_->Content();
    for (const ServerText& server : kServerTexts)
        if (server.key == key)
            return std::string(cb::local::CrewTextIn(server.texts(), content.Language()).title);
    const std::string* text = content.Texts().Find(key, content.Language());
    if (!text) throw StepFailed(fmt::format("no text has the key {} in {}", key, content.Language()));
    return *text;
}

namespace {

// "@{KEY}" anywhere in a text stands for the key's text, "@{KEY A B}" for it with A and B in its
// {0} and {1}: a key's words beside others of the same label ("<sprite ...> @{KEY 3 3}").
std::string WithKeys(Driver& driver, std::string_view written) {
    std::string text;
    size_t at = 0;
    for (size_t open = written.find("@{"); open != std::string_view::npos; open = written.find("@{", at)) {
        const size_t close = written.find('}', open);
        if (close == std::string_view::npos)
            throw StepFailed(fmt::format("\"{}\" opens a key that it never closes", written));
        text += written.substr(at, open - at);
        const std::string_view inside = written.substr(open + 2, close - open - 2);
        const size_t blank = inside.find(' ');
        if (blank == std::string_view::npos) {
            text += driver.TextOf(inside);
        } else {
            std::vector<std::string> arguments;
            for (size_t word = blank + 1; word <= inside.size();) {
                const size_t end = std::min(inside.find(' ', word), inside.size());
                if (end > word) arguments.emplace_back(inside.substr(word, end - word));
                word = end + 1;
            }
            text += cb::UIText::FormatText(driver.TextOf(inside.substr(0, blank)), arguments);
        }
        at = close + 1;
    }
    text += written.substr(at);
    return text;
}

// Whether a text still holds a place for a word, "{0}" or "{1:N0}": one the game shows so has left
// a word out.
bool HoldsPlaceholder(std::string_view text) {
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        size_t at = open + 1;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at > open + 1 && at < text.size() && (text[at] == '}' || text[at] == ':')) return true;
    }
    return false;
}

}  // namespace

std::string Driver::WantedText(const std::vector<std::string>& words) {
    if (words.empty()) return {};
    const std::string& first = words.front();
    if (first.size() > 1 && first[0] == '@' && first[1] != '@' && first[1] != '{') {
        if (words.size() == 1) {
            std::string text = TextOf(std::string_view(first).substr(1));
            if (HoldsPlaceholder(text))
                throw StepFailed(
                    fmt::format("the text of {} waits for words (\"{}\"): a screen that shows it "
                                "so has left them out; give the words after the key",
                                first, text));
            return text;
        }
        std::vector<std::string> arguments;
        for (size_t i = 1; i < words.size(); ++i) arguments.push_back(WithKeys(*this, words[i]));
        return cb::UIText::FormatText(TextOf(std::string_view(first).substr(1)), arguments);
    }
    std::string written;
    for (const std::string& word : words) written += (written.empty() ? "" : " ") + word;
    if (written.starts_with("@@")) return written.substr(1);
    return WithKeys(*this, written);
}

std::filesystem::path Driver::ShotPath(std::string_view name) const {
    std::filesystem::path folder = options_.shots;
    if (folder.empty()) folder = host_->GetDevice().Folder().Path() / kShotFolder;
    std::filesystem::create_directories(folder);
    return folder / fmt::format("{}.png", name);
}

void Driver::CheckErrors() {
    if (std::string error = loggedErrors_.Take(); !error.empty())
        throw StepFailed(fmt::format("an error was logged: {}", error));
    if (!firstMissingText_.empty())
        throw StepFailed(fmt::format("missing text {}: no language holds it, so its key would show",
                                     std::exchange(firstMissingText_, {})));
}

int Driver::Run(const std::vector<ScriptLine>& lines) {
    const ScriptLine launchLine{0, "(launch)", {}};
    const ScriptLine* current = &launchLine;
    try {
        size_t first = 0;
        // "start gallery" on the first line opens the engine's gallery in place of the game.
        if (!lines.empty() && lines[0].words[0] == kStartStep) {
            current = &lines[0];
            startScene_ = StartSceneFor(lines[0].words);
            first = 1;
        }
        if (!playTutorial_)
            tutorialDone_ = std::make_shared<cb::SaveApplyRegistration<cb::TutorialSaveDataType>>(
                cb::ESaveDataType::Tutorial, kTutorialDonePlace, &MarkTutorialDone);
        Launch();
        SwitchOffTheHalfAnniversary();
        CheckErrors();
        for (size_t index = first; index < lines.size(); ++index) {
            const ScriptLine& line = lines[index];
            current = &line;
            const Step* step = StepRegistry::Get().Find(line.words[0]);
            if (!step) throw StepFailed(fmt::format("no step {}; ./drive --help lists them", line.words[0]));
            StepArgs args(line.words.begin() + 1, line.words.end());
            if (args.size() < step->minArgs || args.size() > step->maxArgs)
                throw StepFailed(fmt::format("usage: {}", step->usage));
            step->run(*this, args);
            CheckErrors();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "line %d: %s\n  %s\n", current->number, current->text.c_str(), e.what());
        return 1;
    }
    return 0;
}

int Driver::End() {
    try {
        host_.reset();
        CheckErrors();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "at the end of the run:\n  %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace driver
