// Steps of the lobby: go back to it as a battle's end does, give the player experience as a
// battle's reward does, open a screen by its name, and watch a countdown.
#include <fmt/format.h>

#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_ui_manager.h"
#include "player/profile/player_data_manager.h"
#include "ui/framework/screen_registry.h"

namespace driver {

namespace {

constexpr double kLobbySeconds = 20;

// lobby: asks the scene service for the lobby and waits until its screens are up.
void Lobby(Driver& driver, const StepArgs&) {
    auto scenes = cb::Managers::Find<cb::SceneManager>();
    if (!scenes) throw StepFailed("the scene service is not running");
    scenes->LoadLobbySceneAsync().Forget();
    bool shown = driver.RunUntil(
        [] {
            auto lobby = cb::Managers::Find<cb::LobbyUIManager>();
            auto scenes = cb::Managers::Find<cb::SceneManager>();
            return lobby && lobby->IsLobbyUIActive() && scenes && !scenes->IsLoading;
        },
        kLobbySeconds);
    if (!shown) throw StepFailed(fmt::format("the lobby did not show within {} s", kLobbySeconds));
}

// exp N: the player gains N experience, levelling up as far as it reaches.
void Exp(Driver&, const StepArgs& args) {
    auto player = cb::Managers::Find<cb::PlayerDataManager>();
    if (!player) throw StepFailed("the player's profile is not loaded");
    player->AddExp(static_cast<int32_t>(ParseNumber(args[0])));
}

// show SCREEN: opens a screen by its name, as the feature that owns it would.
void Show(Driver&, const StepArgs& args) {
    if (!cb::ScreenRegistry::FindByName(args[0]))
        throw StepFailed(fmt::format("no screen is named {}", args[0]));
    if (!cb::ScreenRegistry::ShowByName(args[0])) throw StepFailed(fmt::format("{} did not open", args[0]));
}

// The first "mm:ss" or "hh:mm:ss" of the text, words around it aside.
std::optional<int> ShownSeconds(const std::string& text) {
    const size_t digit = text.find_first_of("0123456789");
    if (digit == std::string::npos) return std::nullopt;
    int first = 0, second = 0, third = 0;
    char colon = 0, colon2 = 0;
    const int read =
        std::sscanf(text.c_str() + digit, "%d%c%d%c%d", &first, &colon, &second, &colon2, &third);
    if (read < 3 || colon != ':') return std::nullopt;
    if (read == 5 && colon2 == ':') return (first * 60 + second) * 60 + third;
    return first * 60 + second;
}

// countdown SCREEN/NAME SECONDS: the label reads "mm:ss" or "hh:mm:ss" (words around it aside) and
// counts down within that time.
void Countdown(Driver& driver, const StepArgs& args) {
    engine::Ref<engine::UiText> label(
        driver.FindTarget(args[0])->GetComponentInChildren<engine::UiText>(true));
    if (!label) throw StepFailed(fmt::format("{} shows no text", args[0]));
    const std::optional<int> first = ShownSeconds(label->text);
    if (!first) throw StepFailed(fmt::format("{} shows \"{}\", not a countdown", args[0], label->text));
    const bool counted = driver.RunUntil(
        [&] {
            const std::optional<int> now = label ? ShownSeconds(label->text) : std::nullopt;
            return now && *now < *first;
        },
        ParseNumber(args[1]));
    if (!counted) throw StepFailed(fmt::format("{} did not count down from {} s", args[0], *first));
}

const StepRegistration kLobby("lobby", "lobby", 0, 0, &Lobby);
const StepRegistration kCountdown("countdown", "countdown SCREEN/NAME SECONDS", 2, 2, &Countdown);
const StepRegistration kShow("show", "show SCREEN", 1, 1, &Show);
const StepRegistration kExp("exp", "exp N", 1, 1, &Exp);

}  // namespace

}  // namespace driver
