/*
 * Every trigger, whether a global event, a signal from a manager or a finished save, ends in
 * ScheduleSave, which builds a snapshot and starts a save without waiting for it. InitializeAsync
 * first looks up the managers and then connects to them, and Cleanup undoes the connections
 * through the same references. BuildSnapshot only reads: it needs the player data and the skin
 * manager, and treats the equipment, chip, unit skin and bunker skin managers as optional. Ids,
 * levels and enum values are written into plain records for the server.
 */
#include "meta/rankings/ranking_profile_save_manager.h"

#include <fmt/format.h>
#include <algorithm>
#include <set>

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"

namespace cb {
namespace {

// The snapshot's own kind, RankingProfile, must stay out of the table below: if it were listed,
// each finished profile save would start the next one without end.
const ManagerRegistration<RankingProfileSaveManager> kRow("RankingProfileSaveManager");

// The save kinds whose finished save may change what the snapshot shows.
constexpr ESaveDataType kTriggeringSaves[] = {ESaveDataType::Progress, ESaveDataType::Equipment,
                                              ESaveDataType::Chips,    ESaveDataType::Skins,
                                              ESaveDataType::UnitSkin, ESaveDataType::BunkerSkin};

// The slots whose enhancement level is sent, in the order in which the entries appear in the
// snapshot.
constexpr EquipmentType kSlotTypes[] = {EquipmentType::Shield,     EquipmentType::Helmet,
                                        EquipmentType::Armor,      EquipmentType::Weapon,
                                        EquipmentType::EnergyCore, EquipmentType::Boots};

// The ids of a list, each once, first occurrence first.
template <class T, class Id>
std::vector<int32_t> DistinctIds(const std::vector<T>& items, Id idOf) {
    // The insert into the set reports whether the id is new, and only then does it join the
    // result: 7, 3, 7 gives 7, 3. The vector keeps the order of arrival, which the set alone would
    // lose by sorting.
    std::vector<int32_t> ids;
    std::set<int32_t> seen;
    for (const T& item : items)
        if (seen.insert(idOf(item)).second) ids.push_back(idOf(item));
    return ids;
}

}  // namespace

engine::Task<> RankingProfileSaveManager::InitializeAsync() {
    // Keeps a repeated call on an initialized manager from connecting the handlers a second time.
    if (IsInitialized()) co_return;
    // Has to come before Subscribe, which skips the signals of any manager whose reference is
    // still empty.
    FindManagers();
    Subscribe();
    co_await BaseManager::InitializeAsync();
}

void RankingProfileSaveManager::Cleanup() {
    // The manager references are still set here, and Unsubscribe needs them to reach the signals.
    Unsubscribe();
    BaseManager::Cleanup();
}

void RankingProfileSaveManager::FindManagers() {
    _saveDataManager = GetManager<SaveDataManager>();
    _playerDataManager = GetManager<PlayerDataManager>();
    _equipmentManager = GetManager<EquipmentManager>();
    _chipManager = GetManager<ChipManager>();
    _skinManager = GetManager<SkinManager>();
    _unitSkinManager = GetManager<UnitSkinManager>();
    _bunkerSkinManager = GetManager<BunkerSkinManager>();
}

// Whatever is connected here needs its counterpart in Unsubscribe, or a signal could still call
// this manager after Cleanup.
void RankingProfileSaveManager::Subscribe() {
    EventManager::Subscribe(GameEventType::LobbyInitializationCompleted, this,
                            &RankingProfileSaveManager::ScheduleSave);
    EventManager::Subscribe<ProfileChangedEventData>(GameEventType::ProfileChanged, this,
                                                     &RankingProfileSaveManager::OnProfileChanged);
    EventManager::Subscribe<SaveOperationData>(GameEventType::SaveCompleted, this,
                                               &RankingProfileSaveManager::OnSaveCompleted);
    // The signals may pass different arguments; the generic lambda accepts and ignores them, since
    // the snapshot is read anew from the managers anyway.
    auto save = [this](auto&&...) { ScheduleSave(); };
    if (_equipmentManager) _equipmentManager->OnEquipmentEquipped.Connect(this, save);
    if (_chipManager) _chipManager->OnChipEquipped.Connect(this, save);
    if (_skinManager) {
        _skinManager->OnSkinUnlocked.Connect(this, save);
        _skinManager->OnSkinEquipped.Connect(this, save);
    }
    if (_unitSkinManager) _unitSkinManager->OnSkinUnlocked.Connect(this, save);
    if (_bunkerSkinManager) _bunkerSkinManager->OnSkinUnlocked.Connect(this, save);
}

void RankingProfileSaveManager::Unsubscribe() {
    EventManager::Unsubscribe(GameEventType::LobbyInitializationCompleted, this,
                              &RankingProfileSaveManager::ScheduleSave);
    EventManager::Unsubscribe<ProfileChangedEventData>(GameEventType::ProfileChanged, this,
                                                       &RankingProfileSaveManager::OnProfileChanged);
    EventManager::Unsubscribe<SaveOperationData>(GameEventType::SaveCompleted, this,
                                                 &RankingProfileSaveManager::OnSaveCompleted);
    // DisconnectOwner goes by the owner given to Connect, so the lambda itself need not be kept
    // for the disconnection.
    if (_equipmentManager) _equipmentManager->OnEquipmentEquipped.DisconnectOwner(this);
    if (_chipManager) _chipManager->OnChipEquipped.DisconnectOwner(this);
    if (_skinManager) {
        _skinManager->OnSkinUnlocked.DisconnectOwner(this);
        _skinManager->OnSkinEquipped.DisconnectOwner(this);
    }
    if (_unitSkinManager) _unitSkinManager->OnSkinUnlocked.DisconnectOwner(this);
    if (_bunkerSkinManager) _bunkerSkinManager->OnSkinUnlocked.DisconnectOwner(this);
}

// The operation is compared with "Save_" followed by the name of each kind, so renaming an
// enumerator or changing that prefix on one side would silently stop the trigger. The return ends
// the loop at the first match, so one finished save schedules at most one snapshot.
void RankingProfileSaveManager::OnSaveCompleted(const SaveOperationData& data) {
    for (ESaveDataType kind : kTriggeringSaves)
        if (data.Operation == fmt::format("Save_{}", engine::EnumName(kind))) return ScheduleSave();
}

void RankingProfileSaveManager::ScheduleSave() {
    try {
        // Until the save data is loaded the managers may not yet show the player's real state, so
        // nothing is built or sent.
        if (!_saveDataManager || !_saveDataManager->IsDataLoaded) return;
        std::optional<RankingProfileSnapshotData> snapshot = BuildSnapshot();
        if (!snapshot) return;
        // The snapshot is moved into a shared record, and the task runs on by itself; no caller
        // learns its outcome.
        _saveDataManager
            ->SaveDataAsync(ESaveDataType::RankingProfile, engine::ShareRecord(std::move(*snapshot)))
            .Forget();
    } catch (const std::exception& error) {
        // An exception thrown while the snapshot is built stops here, so it does not travel back
        // into the event or signal that triggered the save.
        engine::Log::Debug("the public profile was not written: {}", error.what());
    }
}

std::optional<RankingProfileSnapshotData> RankingProfileSaveManager::BuildSnapshot() const {
    // Without these two there is no snapshot at all, so ScheduleSave sends nothing rather than a
    // profile with its basic values missing.
    if (!_playerDataManager || !_skinManager) return std::nullopt;
    RankingProfileSnapshotData snapshot;
    snapshot.highest_normal_stage_id = _playerDataManager->GetHighestClearedNormalStageID();
    snapshot.highest_elite_stage_id = _playerDataManager->GetHighestClearedEliteStageID();
    snapshot.atk = _playerDataManager->GetCurrentAttackPower();
    snapshot.equipped_weapon_skin_id = _skinManager->EquippedWeaponSkinID();
    snapshot.equipped_hero_skin_id = _skinManager->EquippedHeroSkinID();
    snapshot.level = _playerDataManager->CurrentLevel;
    snapshot.exp = _playerDataManager->CurrentExp;

    // Only occupied slots get an equipment entry, but the enhancement levels are listed for all
    // six slot types. With two items worn, the snapshot holds two equipment entries and six
    // enhancement entries.
    if (_equipmentManager) {
        for (const auto& [slot, item] : _equipmentManager->EquippedItems())
            if (item)
                snapshot.equipped_equipments.push_back(
                    {static_cast<int32_t>(slot), ConvertEquipmentToPayload(item.get())});
        for (EquipmentType slot : kSlotTypes)
            snapshot.equipment_enhancements.push_back(
                {static_cast<int32_t>(slot), _equipmentManager->GetEnhancementLevel(slot)});
    }
    // The chips are nested by slot and then by index. Both keys go into the entry, so the flat
    // list still tells where each chip sits, and empty places are left out.
    if (_chipManager)
        for (const auto& [slot, chips] : _chipManager->EquippedChips())
            for (const auto& [index, chip] : chips)
                if (chip)
                    snapshot.equipped_chips.push_back(
                        {static_cast<int32_t>(slot), index, ConvertChipToPayload(chip.get())});

    // Fills two lists from one query: the plain ids without repeats, and an id with its rank for
    // each unlocked entry. Unlocked skins 5, 5, 9 give the ids 5, 9 and three detailed entries.
    auto skinsOf = [this](ESkinType type, std::vector<int32_t>& ids,
                          std::vector<RankingOwnedSkinPayload>& detailed) {
        const std::vector<const SkinDataSO*> unlocked = _skinManager->GetUnlockedSkinsOnly(type);
        std::vector<int32_t> all;
        // Null entries are dropped here, so the steps below work on ids alone.
        for (const SkinDataSO* skin : unlocked)
            if (skin) all.push_back(skin->SkinID());
        ids = DistinctIds(all, [](int32_t id) { return id; });
        for (int32_t id : all) detailed.push_back({id, _skinManager->GetSkinRank(id)});
    };
    skinsOf(ESkinType::Hero, snapshot.owned_hero_skins, snapshot.owned_hero_skins_detailed);
    skinsOf(ESkinType::Weapon, snapshot.owned_weapon_skins, snapshot.owned_weapon_skins_detailed);

    // Here the rank is part of the unlocked entry itself, so unlike the hero and weapon skins no
    // second lookup by id is needed.
    if (_unitSkinManager) {
        const auto unlocked = _unitSkinManager->GetUnlockedSkins();
        snapshot.owned_unit_skins = DistinctIds(unlocked, [](const auto& skin) { return skin.skinId; });
        for (const auto& skin : unlocked)
            snapshot.owned_unit_skins_detailed.push_back({{skin.skinId, skin.rank}});
    }
    if (_bunkerSkinManager) {
        const auto unlocked = _bunkerSkinManager->GetUnlockedSkins();
        snapshot.owned_bunker_skins = DistinctIds(unlocked, [](const auto& skin) { return skin.skinId; });
        for (const auto& skin : unlocked)
            snapshot.owned_bunker_skins_detailed.push_back({{skin.skinId, skin.rank}});
    }
    return snapshot;
}

// The enums are sent as their numbers, so reordering or renumbering their values would change what
// the server and other players' profile views receive. A null item gives none.
std::optional<RankingEquipmentPayload> RankingProfileSaveManager::ConvertEquipmentToPayload(
    const Equipment* item) {
    if (!item) return std::nullopt;
    RankingEquipmentPayload payload;
    payload.equipmentId = item->equipmentId;
    payload.rarity = static_cast<int32_t>(item->rarity);
    payload.equipmentType = static_cast<int32_t>(item->equipmentType);
    payload.tier = static_cast<int32_t>(item->tier);
    payload.attackPower = item->attackPower;
    payload.bonusType = static_cast<int32_t>(item->bonusType());
    payload.bonusValue = item->bonusValue();
    payload.secondaryBonusType = static_cast<int32_t>(item->secondaryBonusType());
    payload.secondaryBonusValue = item->secondaryBonusValue();
    return payload;
}

// As with equipment, a null chip gives none and the rarity goes out as its number.
std::optional<RankingChipPayload> RankingProfileSaveManager::ConvertChipToPayload(const Chip* chip) {
    if (!chip) return std::nullopt;
    return RankingChipPayload{chip->chipId, chip->chipEffectDataId, static_cast<int32_t>(chip->rarity)};
}

}  // namespace cb
