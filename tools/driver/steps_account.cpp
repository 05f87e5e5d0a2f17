// account early|late: a prepared account, saved to the server through the game's own managers and
// shown in the lobby, so a relaunch finds it again. "early" is a player just past the tutorial;
// "late" a player at level 60 who has cleared every stage and owns a full inventory.
#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <type_traits>

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "boot/scenes/scene_names.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/relics/relic_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "services/review/store_review_manager.h"
#include "shop/packages/clear_package_manager.h"
#include "shop/packages/enchant_package_manager.h"
#include "shop/packages/equipment_package_manager.h"
#include "shop/packages/package_clock.h"
#include "shop/special_price/special_price_shop_manager.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_save_data.h"

namespace driver {

void SignIn(Driver& driver) {
    if (driver.FindScreen("LobbyScene")) return;
    RunStep(driver, "wait", {"TitleScene/TapToStart", "20"});
    RunStep(driver, "wait", {"gone", "LayerServerLoading/ServerLoadingPopupUI/Group/Ring", "10"});
    RunStep(driver, "tap", {"TitleScene/TapArea"});
    RunStep(driver, "wait", {"LobbyScene", "10"});
    RunStep(driver, "wait", {"gone", "LayerTutorial/LoadingUI", "5"});
}

namespace {

constexpr int32_t kLateLevel = 60;
// Enough of every currency that no purchase of the account's own making runs short.
constexpr int32_t kPlenty = 50'000'000;
// The gold dungeon tickets that a seasoned player keeps: two a day and a few bought.
constexpr int32_t kGoldTicketStock = 5;
constexpr double kChangeSeconds = 10;
// A unit's or the bunker's level table is far shorter; the bound only stops a loop that never ends.
constexpr int kMostUnitLevels = 500;
constexpr float kFullHealthPercent = 100;
constexpr float kNoSnakeLeftPercent = 0;

template <class T>
T Await(Driver& driver, engine::Task<T>& task, std::string_view what) {
    if (!driver.RunUntil([&] { return task.IsDone(); }, kChangeSeconds))
        throw StepFailed(fmt::format("{} did not end within {} s", what, kChangeSeconds));
    if constexpr (!std::is_void_v<T>) return task.Result();
}

void AwaitSave(Driver& driver, engine::Task<> saving, std::string_view what) {
    Await(driver, saving, fmt::format("the save of the {}", what));
}

// The currencies a player holds as amounts, and not as boxes that open into items when granted
// (the bunker skins' own tokens among them, which unlock the skins). The old skin tokens and skin
// materials, which nothing grants or spends any longer and the currency table does not describe,
// are not among them.
bool IsHeldCurrency(cb::ECurrencyType type) {
    using C = cb::ECurrencyType;
    static const std::set<C> kPlain = {C::Gold,
                                       C::Gem,
                                       C::Stamina,
                                       C::RefineCurrency,
                                       C::ReforgeCurrency,
                                       C::RareGachaKey,
                                       C::EpicGachaKey,
                                       C::GoldTicket,
                                       C::Revival_Injection,
                                       C::MinionUpgradeCurrency,
                                       C::MinionGachaCurrency,
                                       C::Relic_Gacha_ticket,
                                       C::RelicUpgradeCurrency,
                                       C::RelicRankupCurrency_Epic,
                                       C::RelicRankupCurrency_Legendary,
                                       C::RelicRankupCurrency_Mythic,
                                       C::EquipmentPromotionStone,
                                       C::BunkerUncommon,
                                       C::BunkerRare,
                                       C::BunkerEpic,
                                       C::bunker_legendary_a,
                                       C::bunker_legendary_b,
                                       C::bunker_legendary_c,
                                       C::bunker_legendary_d,
                                       C::rankup_marine_legendary,
                                       C::rankup_marine_mythic,
                                       C::rankup_marine_transcend,
                                       C::rankup_weapon_legendary,
                                       C::rankup_weapon_mythic,
                                       C::rankup_weapon_transcend,
                                       C::rankup_unit_legendary,
                                       C::rankup_unit_mythic,
                                       C::rankup_unit_transcend,
                                       C::rankup_bunker_legendary};
    if (kPlain.contains(type)) return true;
    return cb::IsUnitKitType(type) || cb::IsEquipmentKitType(type);
}

void FillWallet(Driver& driver) {
    auto& wallet = RunningService<cb::CurrencyManager>("wallet");
    for (cb::ECurrencyType type : engine::EnumValues<cb::ECurrencyType>()) {
        if (!IsHeldCurrency(type)) continue;
        // Every screen that shows a held currency draws it from its row: without one it is a blank tile.
        if (!wallet.GetCurrencyData(type))
            throw StepFailed(fmt::format("the currency table has no row for {}", engine::EnumName(type)));
        wallet.SetCurrency(type, kPlenty);
    }
    // Stamina grows no further than the wallet lets a gain take it: more than a player can hold fell
    // to that limit at the first battle's cost.
    wallet.SetCurrency(cb::ECurrencyType::Stamina, wallet.GetStaminaOverflowLimit());
    wallet.SetCurrency(cb::ECurrencyType::GoldTicket, kGoldTicketStock);
    AwaitSave(driver, wallet.SaveCurrencyDataAsync(), "wallet");
}

// A stage of the normal and elite ladders: those the set-up clears and whose enemies it has met.
bool OnTheLadders(const cb::StageDataSO* stage) {
    return stage && cb::stages::IsNormalOrEliteStage(stage->stageID) &&
           !cb::StageUnlockManager::IsExcludedId(stage->stageID);
}

// Every stage of the normal and elite ladders open and cleared at full health, as the stage flow
// records a perfect clear: the clear itself and the play that ended with no snake left, which the
// treasure boxes open by (each of the three waiting to be claimed). The modes' stages (punch king,
// guild raid) open by their own ways.
void ClearEveryStage(Driver& driver) {
    auto& stages = RunningService<cb::StageManager>("stage service");
    auto& unlocks = RunningService<cb::StageUnlockManager>("stage unlock service");
    auto& player = RunningService<cb::PlayerDataManager>("player's profile");
    for (const cb::StageDataSO* stage : stages.GetAllStageDataAsList()) {
        if (!OnTheLadders(stage)) continue;
        unlocks.UnlockStage(stage->stageID);
        player.AddStageClearRecord(stage->stageID, kFullHealthPercent, true);
        player.AddStagePlayRecord(stage->stageID, kNoSnakeLeftPercent, true);
    }
    auto& contents = RunningService<cb::ContentUnlockManager>("content unlock service");
    for (cb::EContentType content : engine::EnumValues<cb::EContentType>()) contents.UnlockContent(content);
    AwaitSave(driver, contents.SaveProgressDataAsync(), "progress");
    AwaitSave(driver, player.SaveStagePlayRecordAsync(), "stage clears");
}

// One kind of enemy met in a battle as often as it was sent, as the battle records it in the enemy
// book: sighted when it first spawns, then each kill counted. A kind the book has no row for is
// left out, as a battle leaves it.
void MeetInBattle(cb::EnemyBookManager& book, int32_t enemyId, int32_t times) {
    if (!book.GetEnemyBookData(enemyId)) return;
    book.RegisterEnemyOnSpawn(enemyId, static_cast<int32_t>(book.GetEnemyType(enemyId)));
    for (int32_t kill = 0; kill < times; ++kill) book.RecordEnemyKill(enemyId);
}

// The clears of every stage met the enemies that its waves, elites and boss sent, each killed: the
// enemy book holds them, with the levels their kills give.
void FillEnemyBook(Driver& driver) {
    auto& stages = RunningService<cb::StageManager>("stage service");
    auto& book = RunningService<cb::EnemyBookManager>("enemy book");
    for (const cb::StageDataSO* stage : stages.GetAllStageDataAsList()) {
        if (!OnTheLadders(stage)) continue;
        for (int32_t waveId : stage->waveIDs) {
            engine::Task<const cb::WaveDataSO*> loading = stages.GetWaveDataAsync(waveId);
            const cb::WaveDataSO* wave = Await(driver, loading, fmt::format("wave {}", waveId));
            if (!wave) continue;
            for (size_t group = 0; group < wave->enemyIDs.size(); ++group)
                MeetInBattle(book, wave->enemyIDs[group],
                             group < wave->enemyCounts.size() ? wave->enemyCounts[group] : 1);
        }
        for (int32_t elite : stage->eliteEnemyIDs) MeetInBattle(book, elite, 1);
        if (stage->bossID > 0) MeetInBattle(book, stage->bossID, 1);
    }
    AwaitSave(driver, book.SaveDataAsync(), "enemy book");
}

// Every unit raised through the upgrade screen's own purchase until its table ends.
void LevelEveryUnit(Driver& driver) {
    auto& upgrades = RunningService<cb::UnitUpgradeManager>("unit upgrade service");
    for (cb::EUnitType unit : engine::EnumValues<cb::EUnitType>()) {
        if (!upgrades.IsUnitUnlocked(unit)) continue;
        for (int step = 0; step < kMostUnitLevels && !upgrades.IsMaxLevel(unit); ++step) {
            engine::Task<bool> upgrading = upgrades.UpgradeUnitAsync(unit);
            if (!Await(driver, upgrading, fmt::format("the {} upgrade", engine::EnumName(unit)))) break;
        }
    }
}

void FillEquipment(Driver& driver) {
    auto& equipment = RunningService<cb::EquipmentManager>("equipment");
    for (cb::EquipmentRarity rarity : engine::EnumValues<cb::EquipmentRarity>())
        for (cb::EquipmentType slot : engine::EnumValues<cb::EquipmentType>())
            equipment.AddToInventory(equipment.CreateEquipment(rarity, slot, cb::EquipmentTier::Tier1),
                                     false);
    // A late player wears the strongest item of each slot.
    for (cb::EquipmentType slot : engine::EnumValues<cb::EquipmentType>()) {
        std::shared_ptr<cb::Equipment> best;
        for (const auto& item : equipment.Inventory())
            if (item->equipmentType == slot && (!best || item->attackPower > best->attackPower)) best = item;
        if (best) equipment.EquipItem(best);
    }
    AwaitSave(driver, equipment.SaveEquipmentDataAsync(), "equipment");
}

// A late player wears, in each slot type's open sockets, its strongest chips of as many effects as
// fit, each equipped as the chip detail's equip button puts it in (one chip of an effect a slot
// type). The socket that is bought with gems stays for the player to buy.
void WearBestChips(cb::ChipManager& chips) {
    std::vector<cb::ChipPtr> held = chips.ChipInventory();
    std::sort(held.begin(), held.end(), [](const cb::ChipPtr& a, const cb::ChipPtr& b) {
        if (a->rarity != b->rarity) return static_cast<int>(a->rarity) > static_cast<int>(b->rarity);
        return a->chipEffectDataId < b->chipEffectDataId;
    });
    for (const cb::ChipPtr& chip : held) {
        if (chips.GetSameEffectChipSlotIndex(chip.get()) >= 0) continue;
        for (int32_t socket = 0; socket < cb::ChipManager::ChipMaxSlotCountForPreset; ++socket)
            if (chips.IsSlotUnlocked(chip->slotType, socket) &&
                !chips.GetEquippedChip(chip->slotType, socket)) {
                chips.EquipChip(chip, socket);
                break;
            }
    }
}

void FillChips(Driver& driver) {
    auto& chips = RunningService<cb::ChipManager>("chip service");
    for (const auto& [rarity, rows] : chips.GetEffectDataCache())
        for (const auto& [id, row] : rows) chips.GrantChipByID(id, 1, false);
    WearBestChips(chips);
    AwaitSave(driver, chips.SaveChipDataAsync(), "chips");
}

// A long player's lobby stands on the stage that its last clear moved it to, as the lobby moves
// after each clear: the last of the normal ladder (a switch to the elite ladder lands on its last).
void SelectTheLastStage(Driver& driver) {
    auto& unlocks = RunningService<cb::StageUnlockManager>("stage unlock service");
    auto& player = RunningService<cb::PlayerDataManager>("player's profile");
    auto& lobby = RunningService<cb::LobbyUIManager>("lobby");
    const int32_t last = unlocks.GetHighestUnlockedStageID(cb::EStageType::Normal);
    player.SetLastSelectedStageID(last);
    if (cb::LobbyStageModule* stages = lobby.GetStageModule()) stages->SetSelectedStage(last);
    AwaitSave(driver, lobby.SaveProgressDataAsync(), "the selected stage");
}

void FillRelics() {
    auto& relics = RunningService<cb::RelicManager>("relic service");
    for (const cb::RelicData* row : relics.GetAllRelicData())
        if (row) relics.AcquireRelicFree(row->id);
}

// A skin's own token, which a late player has collected for every skin (most are not held as
// amounts, so the wallet's fill leaves them out).
void HoldToken(cb::ECurrencyType token) {
    auto& wallet = RunningService<cb::CurrencyManager>("wallet");
    if (token != cb::ECurrencyType::None && wallet.GetCurrency(token) < kPlenty)
        wallet.SetCurrency(token, kPlenty);
}

// Hero, weapon and unit skins, each bought with its token as its screen's unlock button buys it.
void FillSkins(Driver& driver) {
    auto& skins = RunningService<cb::SkinManager>("skin service");
    for (cb::ESkinType type : engine::EnumValues<cb::ESkinType>())
        for (const cb::SkinDataSO* row : skins.GetAllSkinsData(type)) {
            if (row) HoldToken(row->UnlockCurrencyType());
            if (!row || skins.IsSkinUnlocked(row->SkinID()) || !skins.CanUnlockSkin(row->SkinID())) continue;
            engine::Task<bool> unlocking = skins.UnlockSkinAsync(row->SkinID());
            Await(driver, unlocking, "a skin's unlock");
        }
    auto& unitSkins = RunningService<cb::UnitSkinManager>("unit skin service");
    for (const cb::UnitSkinDataSO* row : unitSkins.GetAllSkinsData()) {
        cb::ECurrencyType token{};
        int32_t cost = 0;
        if (row && unitSkins.TryGetUnlockCost(row->id, token, cost)) HoldToken(token);
        if (!row || unitSkins.IsSkinUnlocked(row->id) || !unitSkins.CanUnlockSkin(row->id)) continue;
        engine::Task<bool> unlocking = unitSkins.UnlockSkinAsync(row->id);
        Await(driver, unlocking, "a unit skin's unlock");
    }
}

// The bunker raised level by level as its screen's upgrade button buys them, and its skins bought
// as the skin tab buys them.
void BuildBunker(Driver& driver) {
    auto& bunker = RunningService<cb::BunkerUpgradeManager>("bunker upgrade service");
    for (int step = 0; step < kMostUnitLevels && bunker.CanUpgrade(); ++step) {
        engine::Task<bool> upgrading = bunker.TryUpgradeAsync(false);
        if (!Await(driver, upgrading, "a bunker upgrade")) break;
    }
    auto& skins = RunningService<cb::BunkerSkinManager>("bunker skin service");
    for (const cb::BunkerSkinDataSO* row : skins.GetAllSkinsData()) {
        if (!row || skins.IsSkinUnlocked(row->id) || !skins.CanUnlockSkin(row->id)) continue;
        engine::Task<bool> unlocking = skins.UnlockSkinAsync(row->id);
        Await(driver, unlocking, "a bunker skin's unlock");
    }
}

void FillMinions() {
    auto& minions = RunningService<cb::MinionManager>("minion service");
    for (const cb::MinionDataSO* row : minions.GetAllMinionData())
        if (row) minions.ForceUnlockMinion(row->id);
    minions.SaveAsync();
}

// The late player's clears and chip draws are its history: the rating prompt that they armed opened
// in the lobby back then, as the lobby opens an armed prompt, so now it waits its days like any
// prompt once shown (a relaunch, which forgets an armed prompt, finds the same lobby).
void SettleTheRatingPrompt() {
    auto& review = RunningService<cb::StoreReviewManager>("store review");
    if (!review.ReadyToOpen()) return;
    review.SetIsPopupOpenWithInSevenDays(true);
    review.ReadyToOpenPopup();
}

// The late player has long met the special offers: this season's greeting in the lobby is behind it,
// and its button still opens them.
void SettleTheSpecialOffers(Driver& driver) {
    auto& shop = RunningService<cb::SpecialPriceShopManager>("special-price shop");
    if (shop.HasShownUnlockPopup()) return;
    AwaitSave(driver, shop.MarkUnlockPopupShownAsync(), "special offers' greeting");
}

// The late player has long met the offer packages too: the gear offer's first showing, the
// stage-clear packs' unlock popups, and a power-up offer that ran out long ago.
constexpr double kLongAgoDays = 30;
void SettleTheOfferPackages() {
    if (auto gear = cb::Managers::Find<cb::EquipmentPackageManager>()) {
        gear->ActivateIfEligible();
        gear->MarkPopupShown();
    }
    if (auto clear = cb::Managers::Find<cb::ClearPackageManager>()) clear->MarkAllNewlyUnlockedPopupsShown();
    if (auto enchant = cb::Managers::Find<cb::EnchantPackageManager>();
        enchant && !enchant->GetSaveData()->hasActivated) {
        const engine::DateTime longAgo = cb::PackageClock::Now().AddDays(-kLongAgoDays);
        cb::EnchantPackageSaveData& record = *enchant->GetSaveData();
        record.hasActivated = true;
        record.activatedTimeBinary = cb::PackageClock::ToStored(longAgo);
        record.endTimeBinary = cb::PackageClock::ToStored(longAgo.AddDays(1));
        enchant->MarkPopupClosed();
    }
}

void RequireTutorialDone() {
    auto& tutorial = RunningService<cb::TutorialManager>("tutorial");
    if (!tutorial.IsCompleted())
        throw StepFailed(
            "the account is still in the tutorial (a script that starts with \"start tutorial\")");
}

void Account(Driver& driver, const StepArgs& args) {
    if (args[0] != "early" && args[0] != "late") throw StepFailed("usage: account early|late");
    SignIn(driver);
    RequireTutorialDone();
    if (args[0] == "late") {
        RunStep(driver, "reach-level", {std::to_string(kLateLevel)});
        RunningService<cb::PlayerDataManager>("player's profile").ClearPendingLevelUpRewards();
        FillWallet(driver);
        ClearEveryStage(driver);
        FillEnemyBook(driver);
        SelectTheLastStage(driver);
        LevelEveryUnit(driver);
        FillEquipment(driver);
        FillChips(driver);
        FillRelics();
        FillSkins(driver);
        BuildBunker(driver);
        FillMinions();
        FillWallet(driver);
        // Its units came with its levels, long since greeted in the lobby.
        RunningService<cb::PlayerDataManager>("player's profile").ClearPendingUnlockedUnits();
        SettleTheRatingPrompt();
        SettleTheSpecialOffers(driver);
        SettleTheOfferPackages();
        // Its hero has been dragged in many battles: the first battle's drag hint is long behind it.
        cb::TutorialConstants::SetMarineFirstDragCompleted(true);
    }
    RunStep(driver, "lobby", {});
    RunStep(driver, "wait", {"gone", "LayerTutorial/LoadingUI", "10"});
}

const StepRegistration kAccount("account",
                                "account early|late (just past the tutorial | level 60, everything owned)", 1,
                                1, &Account);

}  // namespace

}  // namespace driver
