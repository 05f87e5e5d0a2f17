// A guild raid's boss fight: the late account joins a guild and starts the day's raid from the raid
// lobby, as a player does; every slot holds a unit that takes every card, and the battle's frames
// are timed as the heavy battle's are, at the same speed.
#include <cstdio>

#include "battle/flow/stage/stage_manager.h"
#include "core/managers/managers.h"
#include "driver/bench/battle_frames.h"
#include "driver/bench/bench.h"
#include "driver/bench/mode_row.h"
#include "driver/script.h"
#include "driver/step_registry.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace driver {

namespace {

constexpr std::string_view kSetUp = R"(account late
wait 4
wait gone LayerTutorial/LoadingUI 5
server guild join Ironclad
wait settled
offers answer
)";
constexpr double kStageStartSeconds = 20;

}  // namespace

bool MeasureRaid(const std::filesystem::path& dataFolder) {
    Driver driver(BenchRunOptions(dataFolder));
    std::string error;
    if (driver.Run(ParseScript(kSetUp, &error)) != 0) return false;
    try {
        RunSteps(driver, kGuildLobby);
        CloseStrayPopups(driver);
        RunSteps(driver, kRaidLobby);
        RunSteps(driver, "tap LayerPopup/GuildRaidLobbyUI/Start\n");
        const bool started = driver.RunUntil(
            [] {
                auto stages = cb::Managers::Find<cb::StageManager>();
                return stages && stages->IsStageActive;
            },
            kStageStartSeconds);
        if (!started) throw StepFailed("the raid did not start");
        TakeEveryCard(driver, FillTheSlots(driver));
        MakeEverythingSturdy();
        const FrameTimes raid = TimeTheBattle(driver, "the raid's frames");
        auto stages = cb::Managers::Find<cb::StageManager>();
        if (!stages || !stages->IsStageActive)
            std::fprintf(stderr, "bench: the raid ended while it was timed\n");
        driver.Host().GetGraphics().GetRenderer().drawing = true;
        PrintFigure("raid_frame_mean_ms", raid.meanMs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: the raid: %s\n", e.what());
        return false;
    }
    return true;
}

}  // namespace driver
