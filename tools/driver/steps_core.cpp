// Steps of the start-up: go to a scene, set the device's remote configuration before the
// start-up reads it, and tap a button that must end the game. Steps of the core's data: the
// balance tables kept on the device, and the calendar's reset events.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/data/balance_data_manager.h"
#include "core/data/remote_config_service.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/startup_faults.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/app/random.h"
#include "engine/device/data_folder.h"
#include "engine/device/device.h"
#include "engine/records/json.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace driver {

namespace {

constexpr double kSceneWaitSeconds = 5;
constexpr double kQuitWaitSeconds = 2;

void Scene(Driver& driver, const StepArgs& args) {
    const std::string name = args[0];
    engine::Scenes::Load(name).Forget();
    if (!driver.RunUntil([&] { return engine::Scenes::Active().Name() == name; }, kSceneWaitSeconds))
        throw StepFailed(fmt::format("the scene {} did not load", name));
}

// Writes one key of the remote configuration that the game reads from its data folder.
void Config(Driver& driver, const StepArgs& args) {
    std::filesystem::path file =
        driver.Host().GetDevice().Folder().Path() / std::string(cb::RemoteConfigService::kFileName);
    engine::Json config = engine::Json::MakeObject();
    if (std::ifstream in(file); in) {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        config = engine::Json::Parse(text);
    }
    engine::Json value;
    try {
        value = engine::Json::Parse(args[1]);
    } catch (const std::exception&) {
        value = engine::Json(args[1]);  // a bare word is a text
    }
    config[args[0]] = std::move(value);
    std::ofstream(file) << config.Dump();
}

void Quits(Driver& driver, const StepArgs& args) {
    engine::Node* node = driver.FindTarget(args[0]);
    auto* rect = node->GetComponent<engine::RectTransform>();
    if (!rect) throw StepFailed(fmt::format("{} is not on a canvas", args[0]));
    engine::Vec2 centre = rect->WorldRect().Center();
    try {
        driver.Touch(engine::InputEventType::PointerDown, centre, true);
        driver.Frames(1);
        driver.Touch(engine::InputEventType::PointerUp, centre, false);
        driver.RunUntil([] { return false; }, kQuitWaitSeconds);
    } catch (const StepFailed&) {
        if (driver.Host().QuitRequested()) return;
        throw;
    }
    throw StepFailed(fmt::format("tapping {} did not end the game", args[0]));
}

// texts SCREEN/NAME SECONDS A | B | C: within the seconds the label shows A, then B, then C
// (other texts may come between them); each is read as expect reads its text.
void Texts(Driver& driver, const StepArgs& args) {
    std::vector<StepArgs> written(1);
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "|")
            written.emplace_back();
        else
            written.back().push_back(args[i]);
    }
    std::vector<std::string> wanted;
    for (const StepArgs& words : written) wanted.push_back(driver.WantedText(words));
    std::vector<std::string> seen;
    size_t next = 0;
    const std::string& target = args[0];
    driver.RunUntil(
        [&] {
            engine::Node* node = nullptr;
            try {
                node = driver.FindTarget(target);
            } catch (const StepFailed&) {
                return false;  // not there yet, or gone already
            }
            auto* label = node->GetComponentInChildren<engine::UiText>(true);
            if (!label || !node->ActiveInHierarchy() || label->text.empty()) return false;
            if (seen.empty() || seen.back() != label->text) {
                seen.push_back(label->text);
                if (label->text == wanted[next]) ++next;
            }
            return next == wanted.size();
        },
        ParseNumber(args[1]));
    if (next == wanted.size()) return;
    std::string shown;
    for (const std::string& text : seen) shown += (shown.empty() ? "\"" : ", \"") + text + "\"";
    throw StepFailed(fmt::format("{} never showed \"{}\" in that order; it showed {}", target, wanted[next],
                                 shown.empty() ? "nothing" : shown));
}

// The balance tables' files on the device, by table name, with their bytes.
using TableFiles = std::map<std::string, std::string>;

TableFiles ReadTableFiles(Driver& driver) {
    TableFiles files;
    std::filesystem::path folder =
        driver.Host().GetDevice().Folder().Path() / std::string(cb::BalanceDataManager::kFolderName);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

TableFiles& RememberedTableFiles() {
    static TableFiles files;
    return files;
}

bool ReadsAsJson(const std::string& text) {
    try {
        engine::Json::Parse(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// balance remember: notes the table files as they are now.
// balance fetched NAME ...: since then exactly these tables were written again (a download writes a
// fresh cipher text), every other file is as it was, and no file on disk reads as plain JSON.
void Balance(Driver& driver, const StepArgs& args) {
    if (args[0] == "remember" && args.size() == 1) {
        RememberedTableFiles() = ReadTableFiles(driver);
        if (RememberedTableFiles().empty()) throw StepFailed("no balance table is stored on the device");
        return;
    }
    if (args[0] != "fetched" || args.size() < 2)
        throw StepFailed("usage: balance remember | balance fetched NAME ...");
    const std::set<std::string> wanted(args.begin() + 1, args.end());
    const TableFiles now = ReadTableFiles(driver);
    for (const auto& [name, bytes] : now) {
        if (ReadsAsJson(bytes) || bytes.find("\"datas\"") != std::string::npos)
            throw StepFailed(fmt::format("the stored table {} is readable text", name));
        auto before = RememberedTableFiles().find(name);
        const bool written = before == RememberedTableFiles().end() || before->second != bytes;
        if (written && !wanted.contains(name))
            throw StepFailed(fmt::format("the table {} was fetched too", name));
        if (!written && wanted.contains(name))
            throw StepFailed(fmt::format("the table {} was not fetched", name));
    }
    for (const std::string& name : wanted)
        if (!now.contains(name)) throw StepFailed(fmt::format("the table {} is not stored", name));
}

// How many reset events the calendar sent since `resets listen`.
struct ResetCounts {
    int daily = 0;
    int weekly = 0;
};

ResetCounts& HeardResets() {
    static ResetCounts counts;
    return counts;
}

void OnDailyReset(const cb::TimeEventData&) { ++HeardResets().daily; }
void OnWeeklyReset(const cb::TimeEventData&) { ++HeardResets().weekly; }

// resets listen: starts counting the daily and weekly reset events of this launch.
// resets DAILY WEEKLY: that many of each were sent since.
void Resets(Driver&, const StepArgs& args) {
    if (args[0] == "listen" && args.size() == 1) {
        HeardResets() = {};
        cb::EventManager::Subscribe<cb::TimeEventData>(cb::GameEventType::DailyReset, &OnDailyReset);
        cb::EventManager::Subscribe<cb::TimeEventData>(cb::GameEventType::WeeklyReset, &OnWeeklyReset);
        return;
    }
    if (args.size() != 2) throw StepFailed("usage: resets listen | resets DAILY WEEKLY");
    const auto daily = static_cast<int>(ParseNumber(args[0]));
    const auto weekly = static_cast<int>(ParseNumber(args[1]));
    if (HeardResets().daily != daily || HeardResets().weekly != weekly)
        throw StepFailed(fmt::format("{} daily and {} weekly resets were sent, not {} and {}",
                                     HeardResets().daily, HeardResets().weekly, daily, weekly));
}

// reseed: the game's random source starts again from the run's seed, so that the draws after it do
// not follow how many draws the game made while the step before waited on another thread (a
// battle played by autoplay, a server's reply).
void Reseed(Driver& driver, const StepArgs&) { engine::Random::SeedGlobal(driver.Seed()); }

void FailInit(Driver&, const StepArgs& args) {
    cb::StartupFaults::FailInitializations(args[0], static_cast<int>(ParseNumber(args[1])));
}

const StepRegistration kScene("scene", "scene NAME", 1, 1, &Scene);
const StepRegistration kConfig("config", "config KEY VALUE", 2, 2, &Config);
const StepRegistration kTexts("texts",
                              "texts SCREEN/NAME SECONDS TEXT [| TEXT ...] (each TEXT or @KEY as expect "
                              "reads it)",
                              3, SIZE_MAX, &Texts);
const StepRegistration kFailInit("fail-init", "fail-init MANAGER TIMES", 2, 2, &FailInit);
const StepRegistration kQuits("quits", "quits SCREEN/NAME", 1, 1, &Quits);
const StepRegistration kBalance("balance", "balance remember | balance fetched NAME ...", 1, SIZE_MAX,
                                &Balance);
const StepRegistration kReseed("reseed", "reseed (the game's random source starts again from the run's seed)",
                               0, 0, &Reseed);
const StepRegistration kResets("resets", "resets listen | resets DAILY WEEKLY", 1, 2, &Resets);

}  // namespace

}  // namespace driver
