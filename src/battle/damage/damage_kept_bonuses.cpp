// The calculator's kept progression figures: what they are read from, and when they go.
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/relics/relic_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "modes/ark/ark_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"

namespace cb {

namespace {

template <class T>
uint64_t BonusVersionOf() {
    auto service = Managers::Find<T>();
    return service ? service->BonusVersion() : 0;
}

}  // namespace

uint64_t DamageCalculationManager::ChipsVersion() {
    ChipEffectManager* chips = Chips();
    if (!chips) return 0;
    // A chip service made anew (or first seen) is listened to; its effects count as changed.
    if (chips != _chipsWatched.Get()) {
        chips->OnChipEffectsChanged.Connect(this, &DamageCalculationManager::OnChipEffectsChanged);
        _chipsWatched = chips;
        _chipsVersion.Bump();
    }
    return _chipsVersion.Value();
}

bool DamageCalculationManager::ArkMode() const {
    return _sourcesChecked ? _kept.Sources().arkMode : ArkManager::IsArkModeOn();
}
bool DamageCalculationManager::DuelMode() const {
    return _sourcesChecked ? _kept.Sources().duelMode : VanguardStagePlayService::IsVanguardMode();
}

BonusSources DamageCalculationManager::CurrentBonusSources() {
    BonusSources sources;
    sources.arkMode = ArkManager::IsArkModeOn();
    sources.duelMode = VanguardStagePlayService::IsVanguardMode();
    if (auto player = Managers::Find<PlayerDataManager>()) sources.playerLevel = player->CurrentLevel;
    sources.hasClock = static_cast<bool>(Managers::Find<ServerTimeManager>());
    sources.chips = ChipsVersion();
    sources.relics = BonusVersionOf<RelicManager>();
    if (auto unlocks = Managers::Find<ContentUnlockManager>()) sources.unlocks = unlocks->UnlockVersion();
    if (auto saves = Managers::Find<SaveDataManager>()) sources.records = saves->RecordsVersion();
    sources.bunkerUpgrades = BonusVersionOf<BunkerUpgradeManager>();
    sources.bunkerSkins = BonusVersionOf<BunkerSkinManager>();
    sources.minions = BonusVersionOf<MinionManager>();
    sources.skins = BonusVersionOf<SkinManager>();
    sources.unitSkins = BonusVersionOf<UnitSkinManager>();
    sources.unitUpgrades = BonusVersionOf<UnitUpgradeManager>();
    return sources;
}

KeptBonuses& DamageCalculationManager::Kept() {
    if (_sourcesChecked) return _kept;
    auto clock = Managers::Find<ServerTimeManager>();
    _kept.Check(CurrentBonusSources(), clock ? clock->NowUnscaled() : engine::DateTime::MinValue());
    _sourcesChecked = _openCalculations > 0;
    return _kept;
}

// The equipment's figures go with the rest when anything its getters read differs. Compared at
// the first of them a calculation reads (most reads of the kept figures need none of them).
KeptBonuses& DamageCalculationManager::KeptWithEquipment() {
    KeptBonuses& kept = Kept();
    if (_equipmentChecked) return kept;
    auto equipment = Managers::Find<EquipmentManager>();
    if (equipment ? !_equipmentStamp.Matches(*equipment) : _equipmentStamp.Taken()) {
        kept.Forget();
        if (equipment)
            _equipmentStamp.Take(*equipment);
        else
            _equipmentStamp.Clear();
    }
    _equipmentChecked = _openCalculations > 0;
    return kept;
}

// A profile frame total, kept from this moment until the next timed frame ends.
float DamageCalculationManager::KeptFrameTotal(KeptFigure figure) {
    return _kept.Get(figure, [&] {
        auto unlocks = Managers::Find<ContentUnlockManager>();
        if (!unlocks) return 0.0f;
        auto clock = Managers::Find<ServerTimeManager>();
        const engine::DateTime now = clock ? clock->NowUnscaled() : engine::DateTime::MinValue();
        _kept.KeepFramesBetween(now, unlocks->NextTimedFrameExpiry());
        if (figure == KeptFigure::FrameAttack)
            return unlocks->GetOwnedFrameParameterTotal(EFrameParameter::ATK);
        return unlocks->GetOwnedFrameParameterTotal(EFrameParameter::finalATK) +
               unlocks->GetOwnedFrameParameterTotal(EFrameParameter::finalATK_event);
    });
}

}  // namespace cb
