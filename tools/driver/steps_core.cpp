// Steps of the start-up: go to a scene, set the device's remote configuration before the
// start-up reads it, and tap a button that must end the game.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "core/data/remote_config_service.h"
#include "core/managers/startup_faults.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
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
// (other texts may come between them).
void Texts(Driver& driver, const StepArgs& args) {
    std::vector<std::string> wanted(1);
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "|") {
            wanted.emplace_back();
            continue;
        }
        wanted.back() += (wanted.back().empty() ? "" : " ") + args[i];
    }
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

void FailInit(Driver&, const StepArgs& args) {
    cb::StartupFaults::FailInitializations(args[0], static_cast<int>(ParseNumber(args[1])));
}

const StepRegistration kScene("scene", "scene NAME", 1, 1, &Scene);
const StepRegistration kConfig("config", "config KEY VALUE", 2, 2, &Config);
const StepRegistration kTexts("texts", "texts SCREEN/NAME SECONDS TEXT [| TEXT ...]", 3, SIZE_MAX, &Texts);
const StepRegistration kFailInit("fail-init", "fail-init MANAGER TIMES", 2, 2, &FailInit);
const StepRegistration kQuits("quits", "quits SCREEN/NAME", 1, 1, &Quits);

}  // namespace

}  // namespace driver
