// A duel under the heavy battle's load on both halves: the late account starts a duel match from
// the duel lobby as a player does; each half's snakes grow to sixty bodies beside 300 walkers,
// the player's units take every card and the rival's take every catch-up card the match can deal,
// and the frames, drawn by the duel's three cameras (the rival's half turned), are timed as the
// heavy battle's are.
#include <cstdio>
#include <random>

#include "battle/cards/card_manager.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "core/managers/managers.h"
#include "driver/bench/battle_crowd.h"
#include "driver/bench/battle_frames.h"
#include "driver/bench/bench.h"
#include "driver/bench/mode_row.h"
#include "driver/running_service.h"
#include "driver/script.h"
#include "driver/step_registry.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "modes/vanguard/screens/vanguard_in_game_ui.h"
#include "modes/vanguard/vanguard_manager.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

cb::VanguardInGameUI* Hud() {
    auto ui = cb::UIManager::Find();
    return ui ? ui->IsOpened<cb::VanguardInGameUI>() : nullptr;
}

bool RoundRunning() {
    const cb::VanguardInGameUI* hud = Hud();
    return hud && hud->IsBattleStarted() && !hud->IsRoundBusy();
}

// The rival's units take the catch-up cards the match deals them, one after another, as many in
// all as the player's units hold, or until the match has none left to deal.
int DealTheRivalEveryCard() {
    auto& duel = RunningService<cb::VanguardManager>("duel manager");
    auto spawns = cb::Managers::Find<cb::UnitSpawnManager>();
    const size_t units = spawns ? spawns->GetAllOpponentUnits().size() : 0;
    const int cards = static_cast<int>(units) * cb::CardManager::MAX_SELECTION_COUNT;
    int dealt = 0;
    while (dealt < cards && duel.GrantCatchupBonusCard(true)) ++dealt;
    return dealt;
}

}  // namespace

bool MeasureDuel(const std::filesystem::path& dataFolder) {
    Driver driver(BenchRunOptions(dataFolder));
    std::string error;
    if (driver.Run(ParseScript("account late\n", &error)) != 0) return false;
    try {
        MoveToADuelDay(driver);
        RunSteps(driver, kFirstDuelMatch);
        TakeEveryCard(driver, FillTheSlots(driver));
        std::fprintf(stderr, "bench: the rival's units took %d cards\n", DealTheRivalEveryCard());
        GrowTheSnakes(driver, Half::Mine);
        GrowTheSnakes(driver, Half::Rivals);
        std::mt19937 random(static_cast<uint32_t>(driver.Seed()));
        SpawnWalkers(driver, kWalkers, Half::Mine, random);
        SpawnWalkers(driver, kWalkers, Half::Rivals, random);
        const FrameTimes duel = TimeTheBattle(driver, "the duel's frames");
        SayWhatTheBattleHeld("the duel");
        driver.Host().GetGraphics().GetRenderer().drawing = true;
        if (!RoundRunning()) std::fprintf(stderr, "bench: the duel's round was decided while it was timed\n");
        PrintFigure("duel_frame_mean_ms", duel.meanMs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: the duel: %s\n", e.what());
        return false;
    }
    return true;
}

}  // namespace driver
