#include "driver/tour_samples.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "battle/flow/stage/stage_unlock_manager.h"
#include "boot/screens/account_data_comparison_popup_ui.h"
#include "core/managers/managers.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/relics/relic_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_type.h"
#include "player/profile/player_data_manager.h"

namespace driver {

namespace {

// The retry offer counts the battle's deaths so far: the player's own last count.
cb::UIParams RetryOffer() {
    auto player = cb::Managers::Find<cb::PlayerDataManager>();
    return cb::UIParams{static_cast<int32_t>(player ? player->GetLastRevivalCount() : 0)};
}

cb::UIParams Currency() { return cb::UIParams{cb::ECurrencyType::Gold}; }

// The slot that holds the player's strongest weapon, or the first slot of any worn item.
cb::UIParams WornSlot() {
    auto equipment = cb::Managers::Find<cb::EquipmentManager>();
    if (equipment && !equipment->EquippedItems().empty())
        return cb::UIParams{equipment->EquippedItems().begin()->first};
    return cb::UIParams{cb::EquipmentType::Weapon};
}

// A chip's detail opens on a chip the player holds.
std::optional<cb::UIParams> FirstChip() {
    auto chips = cb::Managers::Find<cb::ChipManager>();
    if (!chips || chips->ChipInventory().empty()) return std::nullopt;
    return cb::UIParams{chips->ChipInventory().front()};
}

// The player's first relic; with none owned yet, the first relic of the table, as the relic
// screen opens a relic the player does not own: a fresh record of it.
cb::UIParams FirstRelic() {
    auto relics = cb::Managers::Find<cb::RelicManager>();
    if (!relics) return {};
    std::vector<cb::RelicManager::Record> owned = relics->GetOwnedRelics();
    std::vector<int32_t> order;
    for (const cb::RelicManager::Record& record : owned)
        if (record) order.push_back(record->relicId);
    if (!order.empty()) return cb::UIParams{owned.front(), order};
    for (const cb::RelicData* row : relics->GetAllRelicData())
        if (row) order.push_back(row->id);
    if (order.empty()) return {};
    auto unowned = std::make_shared<cb::RelicSaveData>();
    unowned->relicId = order.front();
    return cb::UIParams{unowned, order};
}

cb::UIParams FirstMinion() {
    auto minions = cb::Managers::Find<cb::MinionManager>();
    if (!minions) return {};
    for (const cb::MinionDataSO* row : minions->GetAllMinionData())
        if (row)
            if (std::shared_ptr<cb::MinionSaveData> entry = minions->GetMinionSaveData(row->id))
                return cb::UIParams{entry};
    return {};
}

// The last unit the player has unlocked: the one a player most likely opens next.
cb::UIParams NewestUnit() {
    auto upgrades = cb::Managers::Find<cb::UnitUpgradeManager>();
    cb::EUnitType newest = cb::EUnitType::Marine;
    for (cb::EUnitType unit : engine::EnumValues<cb::EUnitType>())
        if (unit != cb::EUnitType::Bunker && upgrades && upgrades->IsUnitUnlocked(unit)) newest = unit;
    return cb::UIParams{newest};
}

// The lobby's stage panel opens it for the normal stage it shows (the highest of all open stages
// may be a mode's, such as the guild raid's).
cb::UIParams HighestStage() {
    auto unlocks = cb::Managers::Find<cb::StageUnlockManager>();
    return unlocks ? cb::UIParams{unlocks->GetHighestUnlockedStageID(cb::EStageType::Normal)}
                   : cb::UIParams{};
}

// The comparison shows this account beside one of the same summary a day older.
cb::UIParams AccountComparison() {
    cb::PlatformAccountData guest = cb::AccountDataComparisonPopupUI::CreateCurrentGuestAccountData();
    cb::PlatformAccountData other = guest;
    other.lastSavedTime = "2026-01-04T12:00:00";
    cb::AccountDataComparisonPopupUI::DecisionCallback ignore = [](cb::EAccountDataChoice) {};
    return cb::UIParams{std::string("AOS"), std::string("tour"), other, guest, ignore};
}

std::map<std::string, TourSample, std::less<>>& Samples() {
    static std::map<std::string, TourSample, std::less<>> samples;
    return samples;
}

const TourSampleRegistration kChipDetail("ChipDetailPopup", &FirstChip);
const TourSampleRegistration kEquipmentDetail("EquipmentDetailPopup", &WornSlot);
const TourSampleRegistration kRetryOffer("GameRetryUI", &RetryOffer);
const TourSampleRegistration kItemDetail("ItemDetailPopupUI", &Currency);
const TourSampleRegistration kMinionUpgrade("MinionUpgradeUI", &FirstMinion);
const TourSampleRegistration kRelicUpgrade("RelicUpgradeUI", &FirstRelic);
const TourSampleRegistration kStageInfo("StageInfoPopupUI", &HighestStage);
const TourSampleRegistration kUnitUpgradeDetail("UnitUpgradeDetailPopupUI", &NewestUnit);
const TourSampleRegistration kAccountComparison("AccountDataComparisonPopupUI", &AccountComparison);

}  // namespace

TourSampleRegistration::TourSampleRegistration(std::string_view screenName, TourParams params,
                                               std::function<void(cb::UIBase&)> opened) {
    Samples()[std::string(screenName)] = TourSample{std::move(params), std::move(opened)};
}

TourSampleRegistration::TourSampleRegistration(std::string_view screenName, TourPlace place,
                                               TourParams params, double longerEntrance,
                                               std::function<void(cb::UIBase&)> close) {
    if (!params) params = [] { return cb::UIParams{}; };
    Samples()[std::string(screenName)] =
        TourSample{std::move(params), {}, place, longerEntrance, std::move(close)};
}

TourSampleRegistration::TourSampleRegistration(std::string_view screenName, std::string_view over,
                                               TourParams params, std::function<void(cb::UIBase&)> opened) {
    TourSample sample{std::move(params), std::move(opened)};
    sample.over = std::string(over);
    Samples()[std::string(screenName)] = std::move(sample);
}

TourSampleRegistration::TourSampleRegistration(std::string_view screenName, TourParams params,
                                               std::string_view secondName,
                                               std::function<void(cb::UIBase&)> second) {
    TourSample sample{std::move(params)};
    sample.secondName = std::string(secondName);
    sample.second = std::move(second);
    Samples()[std::string(screenName)] = std::move(sample);
}

const TourSample* FindTourSample(std::string_view screenName) {
    auto found = Samples().find(screenName);
    return found == Samples().end() ? nullptr : &found->second;
}

}  // namespace driver
