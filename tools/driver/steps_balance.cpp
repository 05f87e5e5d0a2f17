// Steps that play the campaign for the balance report (tools/balance/): write down what a battle's
// result screen shows, spend the wallet as a player spends it on the upgrade screens, and climb
// the normal ladder battle after battle.
//
//   battle-record FILE                  appends the shown result to FILE as one line of JSON
//   wallet-record FILE LABEL [SCREEN/NAME]  appends the wallet, the player's level and experience
//                                       and the text shown at SCREEN/NAME (a mode's entry count)
//   gates FILE CONTENT|Event:EVENT ...  appends the player level at which each content, or each
//                                       running live event, opens
//   offer-pace SECONDS                  the autoplayed battle's offers came once in SECONDS or more
//   clear-wait SECONDS                  its result showed within SECONDS of the last snake body's fall
//   spend                               buys upgrades until nothing more is affordable
//   campaign FIRST LAST TRIES FILE      plays the normal stages FIRST..LAST in order by autoplay,
//                                       each until cleared or TRIES battles, claiming the stage's
//                                       treasure boxes and spending after each
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/screens/game_result_ui.h"
#include "boot/scenes/scene_names.h"
#include "core/managers/managers.h"
#include "driver/clear_tally.h"
#include "driver/driver.h"
#include "driver/offer_tally.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/schedule/event_type.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/treasure/treasure_box_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

// The result screen grants and saves the rewards as it opens; its saves end within this time.
constexpr double kRewardSettleSeconds = 3.5;
constexpr double kPurchaseSeconds = 10;
// A bound on the purchases of one spending, far above what any wallet affords.
constexpr int kMostPurchases = 5000;

template <class M>
M* Find() {
    return cb::Managers::Find<M>().Get();
}

template <class T>
T Await(Driver& driver, engine::Task<T>& task, std::string_view what) {
    if (!driver.RunUntil([&] { return task.IsDone(); }, kPurchaseSeconds))
        throw StepFailed(fmt::format("{} did not end within {} s", what, kPurchaseSeconds));
    if constexpr (!std::is_void_v<T>) return task.Result();
}

const cb::GameResultData& ShownResult() {
    cb::UIManager* ui = cb::UIManager::Find().Get();
    cb::GameResultUI* screen = ui ? ui->IsOpened<cb::GameResultUI>() : nullptr;
    if (!screen || !screen->Result()) throw StepFailed("no battle result is shown");
    return *screen->Result();
}

// Every currency held, by name; what a run paid is the difference of two of these.
nlohmann::json Wallet() {
    nlohmann::json held = nlohmann::json::object();
    if (auto* wallet = Find<cb::CurrencyManager>())
        for (const auto& [type, amount] : wallet->GetAllCurrencies())
            if (amount != 0) held[engine::EnumName(type)] = amount;
    return held;
}

// What changed from one wallet to the other: the stamina a battle took, the gold it paid.
nlohmann::json Difference(const nlohmann::json& before, const nlohmann::json& after) {
    nlohmann::json changed = nlohmann::json::object();
    for (const auto& [name, amount] : after.items())
        if (int64_t was = before.value(name, int64_t{0}); amount.get<int64_t>() != was)
            changed[name] = amount.get<int64_t>() - was;
    for (const auto& [name, amount] : before.items())
        if (!after.contains(name)) changed[name] = -amount.get<int64_t>();
    return changed;
}

// What the report reads of one battle: the stage, how it ended, the battle clock, and each unit's
// damage with its upgrade level, beside the player's level and attack power at the time.
nlohmann::json ResultLine(const cb::GameResultData& result) {
    nlohmann::json line = {{"stage", result.StageID},
                           {"cleared", result.IsCleared},
                           {"level", result.ReachedLevel},
                           {"waves", result.CompletedWaves},
                           {"totalWaves", result.TotalWaves},
                           {"kills", result.EnemiesKilled},
                           {"bunkerHealth", result.BaseHealthPercentage}};
    if (auto* statistics = Find<cb::GameStatisticsManager>())
        line["seconds"] = statistics->GetGameElapsedTime();
    // Counted since the autoplay began, which is where the report's battles begin.
    line["offers"] = OfferTally::Count();
    // The statistics count the bunker as fallen at any defeat; the bunker itself tells whether it
    // fell or a snake reached the end of its road.
    if (auto* bases = Find<cb::BaseSystemManager>())
        if (const cb::BaseController* bunker = bases->CurrentBase())
            line["bunkerStanding"] = cb::BattleNeighbours::BunkerHealth(bunker) > 0;
    if (auto* player = Find<cb::PlayerDataManager>()) {
        line["playerLevel"] = player->CurrentLevel;
        line["exp"] = player->CurrentExp;
        line["attackPower"] = player->GetCurrentAttackPower();
        // Revives taken in this battle (each stage start counts from none).
        line["revives"] = player->GetLastRevivalCount();
    }
    auto* upgrades = Find<cb::UnitUpgradeManager>();
    nlohmann::json units = nlohmann::json::object();
    for (const auto& [type, stats] : result.UnitStats) {
        if (!stats) continue;
        units[engine::EnumName(type)] = {{"damage", stats->TotalDamage},
                                         {"dps", stats->DamagePerSecond},
                                         {"spawn", stats->SpawnTime},
                                         {"unitLevel", upgrades ? upgrades->GetUnitLevel(type) : 0}};
    }
    line["units"] = units;
    return line;
}

void Append(const std::string& file, nlohmann::json line) {
    std::ofstream out(file, std::ios::app);
    if (!out) throw StepFailed(fmt::format("cannot write {}", file));
    out << line.dump() << '\n';
}

void BattleRecord(Driver&, const StepArgs& args) { Append(args[0], ResultLine(ShownResult())); }

void WalletRecord(Driver& driver, const StepArgs& args) {
    nlohmann::json line = {{"label", args[1]}, {"wallet", Wallet()}};
    if (auto* player = Find<cb::PlayerDataManager>()) {
        line["playerLevel"] = player->CurrentLevel;
        line["exp"] = player->CurrentExp;
    }
    if (args.size() > 2) {
        const auto* label = driver.FindTarget(args[2])->GetComponentInChildren<engine::UiText>(true);
        if (!label) throw StepFailed(fmt::format("{} shows no text", args[2]));
        line["shown"] = label->text;
    }
    Append(args[0], std::move(line));
}

constexpr std::string_view kEventGate = "Event:";

void Gates(Driver&, const StepArgs& args) {
    auto* gate = Find<cb::ContentUnlockManager>();
    if (!gate) throw StepFailed("the content gate is not loaded");
    nlohmann::json levels = nlohmann::json::object();
    for (size_t i = 1; i < args.size(); ++i) {
        // A live event opens by the level of its running calendar row.
        if (std::string_view name = args[i]; name.starts_with(kEventGate)) {
            auto event = engine::ParseEnum<cb::EEventType>(std::string(name.substr(kEventGate.size())));
            auto* calendar = Find<cb::EventScheduleManager>();
            cb::EventScheduleRef row = event && calendar ? calendar->GetActiveEventByType(*event) : nullptr;
            if (!row) throw StepFailed(fmt::format("no {} event is running", name.substr(kEventGate.size())));
            levels[args[i]] = row->unlockLevel;
            continue;
        }
        auto content = engine::ParseEnum<cb::EContentType>(args[i]);
        if (!content) throw StepFailed(fmt::format("{} is no content", args[i]));
        levels[args[i]] = gate->GetRequiredLevelForContent(*content);
    }
    Append(args[0], {{"gates", levels}});
}

// offer-pace SECONDS: the battle that autoplay played offered a card no more often than once in
// SECONDS of its clock, on the average.
void OfferPace(Driver&, const StepArgs& args) {
    ShownResult();
    auto* statistics = Find<cb::GameStatisticsManager>();
    if (!statistics) throw StepFailed("the battle's statistics are gone");
    const double seconds = statistics->GetGameElapsedTime(), least = ParseNumber(args[0]);
    const int32_t offers = OfferTally::Count();
    if (offers > 0 && seconds / offers < least)
        throw StepFailed(fmt::format("{} offers in {:.0f} s of battle: one in {:.1f} s, not {} s or more",
                                     offers, seconds, seconds / offers, least));
}

// clear-wait SECONDS: the battle that autoplay played showed its result within SECONDS of the frame
// at which "Snake destroyed" read 100 %, on the screen's own clock (offers and all): what is left
// to fight then (crawlers, the waves still to come) holds the clear.
void ClearWait(Driver&, const StepArgs& args) {
    ShownResult();
    const std::optional<ClearTally::Moment> down = ClearTally::AllSnakesDown();
    if (!down) throw StepFailed("the battle ended with snake bodies left");
    const std::optional<ClearTally::Moment> completed = ClearTally::Completed();
    const double most = ParseNumber(args[0]);
    const double waited =
        static_cast<double>(engine::Time::FrameCount() - down->frame) * Driver::FrameSeconds();
    if (waited > most)
        throw StepFailed(fmt::format(
            "the result showed {:.1f} s after the last snake body fell, with {} enemies on the field and {} "
            "waves to come (the stage completed {:.1f} s of battle after it), not within {} s",
            waited, down->enemiesAlive, down->wavesToCome,
            completed ? completed->battleSeconds - down->battleSeconds : -1.0, most));
}

// One purchase of each kind that the wallet affords, in the order of the lobby's upgrade
// screens; the number bought. Round after round, the wallet spreads over all of them.
int SpendingRound(Driver& driver) {
    int bought = 0;
    if (auto* gear = Find<cb::EquipmentManager>()) {
        std::vector<cb::EquipmentManager::EquipmentPtr> better;
        for (const auto& item : gear->Inventory())
            if (item && gear->IsBetterThanEquipped(item.get())) better.push_back(item);
        for (const auto& item : better)
            if (gear->IsBetterThanEquipped(item.get()) && gear->EquipItem(item)) ++bought;
        for (const auto& [slot, item] : std::map(gear->EquippedItems()))
            if (item && gear->CanEnhanceEquipment(item)) {
                engine::Task<bool> enhancing = gear->EnhanceEquipmentAsync(slot, false);
                bought += Await(driver, enhancing, "an equipment enhancement") ? 1 : 0;
            }
    }
    if (auto* hero = Find<cb::HeroUpgradeManager>()) {
        if (hero->CanPromote()) bought += hero->CheckAndPromoteRank() ? 1 : 0;
        if (const cb::HeroUpgradeDataSO* rank = hero->CurrentRankData())
            for (int32_t option = 0; option < cb::HeroUpgradeManager::kOptionSlots; ++option)
                if (hero->CanUpgradeOption(rank->rankID, option))
                    bought += hero->UpgradeOption(rank->rankID, option) ? 1 : 0;
    }
    if (auto* units = Find<cb::UnitUpgradeManager>())
        for (cb::EUnitType unit : cb::UnitUpgradeManager::SaveOrder())
            if (units->CanUpgradeUnit(unit)) {
                engine::Task<bool> upgrading = units->UpgradeUnitAsync(unit);
                bought += Await(driver, upgrading, "a unit upgrade") ? 1 : 0;
            }
    // The bunker's own check shows the missing parts' detail popup: asked quietly first.
    auto* wallet = Find<cb::CurrencyManager>();
    if (auto* bunker = Find<cb::BunkerUpgradeManager>())
        if (const cb::BunkerLevelUPDataSO* next = bunker->GetNextUpgradeData();
            bunker->IsBunkerUpgradeUnlocked() && bunker->CanUpgrade() && next && wallet &&
            wallet->CanAfford(next->costType, next->costValue)) {
            engine::Task<bool> upgrading = bunker->TryUpgradeAsync(false);
            bought += Await(driver, upgrading, "a bunker upgrade") ? 1 : 0;
        }
    return bought;
}

int SpendAll(Driver& driver) {
    int total = 0;
    for (int round = 0; round < kMostPurchases; ++round) {
        const int bought = SpendingRound(driver);
        if (bought == 0) break;
        total += bought;
    }
    return total;
}

void Spend(Driver& driver, const StepArgs&) { SpendAll(driver); }

// The stage's treasure boxes that the battle opened, claimed as the lobby's boxes are: they are
// part of what the game pays.
void ClaimTreasureBoxes(Driver& driver, int32_t stage) {
    auto* boxes = Find<cb::TreasureBoxManager>();
    if (!boxes || !boxes->HasAvailableRewards(stage)) return;
    cb::TreasureRewards rewards;
    cb::TreasureBoxManager::ChipList chips;
    cb::TreasureBoxManager::EquipmentList equipment;
    // The claim starts its own saves.
    if (!boxes->ClaimAllAvailableTreasureBoxReward(stage, rewards, chips, equipment))
        throw StepFailed(fmt::format("the treasure boxes of stage {} could not be claimed", stage));
    driver.Frames(Driver::FramesFor(kRewardSettleSeconds));
}

// A player out of stamina waits until it has recovered; the campaign skips the wait.
void RestUntilStamina() {
    auto* wallet = Find<cb::CurrencyManager>();
    if (!wallet) throw StepFailed("the wallet is not loaded");
    wallet->SetCurrency(cb::ECurrencyType::Stamina,
                        std::max(wallet->MaxStamina(), wallet->GetCurrency(cb::ECurrencyType::Stamina)));
}

std::vector<int32_t> NormalLadder(int32_t first, int32_t last) {
    cb::StageManager& stages = RunningService<cb::StageManager>("stage service");
    std::vector<int32_t> ids;
    for (const cb::StageDataSO* stage : stages.GetAllStageDataAsList())
        if (stage && cb::stages::IsNormalStage(stage->stageID) && stage->stageID >= first &&
            stage->stageID <= last)
            ids.push_back(stage->stageID);
    std::ranges::sort(ids);
    return ids;
}

// One battle by autoplay, written down as the report reads it, and back to the lobby as the
// result screen's button goes; whether the stage was cleared.
bool PlayOnce(Driver& driver, int32_t stage, int attempt, const std::string& file) {
    RestUntilStamina();
    const nlohmann::json before = Wallet();
    RunStep(driver, "battle", {std::to_string(stage)});
    RunStep(driver, "autoplay", {});
    RunStep(driver, "wait", {fmt::format("{}", kRewardSettleSeconds)});
    nlohmann::json line = ResultLine(ShownResult());
    line["try"] = attempt;
    const bool cleared = line["cleared"].get<bool>();
    RunStep(driver, "lobby", {});
    ClaimTreasureBoxes(driver, stage);
    line["paid"] = Difference(before, Wallet());
    line["purchases"] = SpendAll(driver);
    Append(file, std::move(line));
    return cleared;
}

void Campaign(Driver& driver, const StepArgs& args) {
    const auto first = static_cast<int32_t>(ParseNumber(args[0]));
    const auto last = static_cast<int32_t>(ParseNumber(args[1]));
    const int tries = static_cast<int>(ParseNumber(args[2]));
    SpendAll(driver);
    for (int32_t stage : NormalLadder(first, last)) {
        bool cleared = false;
        for (int attempt = 1; attempt <= tries && !cleared; ++attempt)
            cleared = PlayOnce(driver, stage, attempt, args[3]);
        // A stage that holds out ends the climb: the report shows where.
        if (!cleared) return;
    }
}

const StepRegistration kBattleRecord("battle-record", "battle-record FILE (appends the shown result as JSON)",
                                     1, 1, &BattleRecord);
const StepRegistration kWalletRecord("wallet-record",
                                     "wallet-record FILE LABEL [SCREEN/NAME] (appends the wallet, the "
                                     "player's level and the text shown there)",
                                     2, 3, &WalletRecord);
const StepRegistration kGates("gates",
                              "gates FILE CONTENT|Event:EVENT ... (appends the player level at which each "
                              "content or running event opens)",
                              2, SIZE_MAX, &Gates);
const StepRegistration kOfferPace(
    "offer-pace", "offer-pace SECONDS (the autoplayed battle offered a card once in SECONDS or more)", 1, 1,
    &OfferPace);
const StepRegistration kClearWait(
    "clear-wait",
    "clear-wait SECONDS (the autoplayed battle's result showed within SECONDS of 100 % destroyed)", 1, 1,
    &ClearWait);
const StepRegistration kSpend("spend", "spend (buys upgrades until nothing more is affordable)", 0, 0,
                              &Spend);
const StepRegistration kCampaign("campaign",
                                 "campaign FIRST LAST TRIES FILE (climbs the normal stages by autoplay)", 4,
                                 4, &Campaign);

}  // namespace

}  // namespace driver
