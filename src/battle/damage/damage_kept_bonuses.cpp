// The calculator's kept progression figures: what they are read from, and when they go.
#include <tuple>

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_held_services.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/relics/relic_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"

namespace cb {

namespace {

const engine::RefBase kNoService;

// The version of the service of type T, 0 without one; the service found is held in `read`.
template <class T, class Read>
uint64_t VersionOf(Read& read, uint64_t (T::*version)() const) {
    engine::Ref<T> service = Managers::Find<T>();
    if (!service) return 0;
    read.Hold(service);
    return (service.Get()->*version)();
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
    return _sourcesChecked ? _kept.Sources().modes.arkMode : BattleModes::IsOn(GameModeType::Ark);
}
bool DamageCalculationManager::DuelMode() const {
    return _sourcesChecked ? _kept.Sources().modes.duelMode : VanguardStagePlayService::IsVanguardMode();
}

ModeSources DamageCalculationManager::CurrentModeSources(bool hasClock) const {
    ModeSources modes;
    // As the Ark's part and VanguardStagePlayService::IsVanguardMode find them.
    modes.arkMode = BattleModes::IsOn(GameModeType::Ark);
    const SceneManager* scenes = Held<SceneManager>();
    modes.duelMode = scenes && scenes->CurrentGameMode == GameModeType::Vanguard;
    modes.hordeBuffs = !modes.arkMode && IsHordeDungeonContext();
    modes.chipLists = ChipEffectManager::ListChanges();
    if (const PlayerDataManager* player = Held<PlayerDataManager>()) modes.playerLevel = player->CurrentLevel;
    modes.hasClock = hasClock;
    return modes;
}

bool DamageCalculationManager::VersionsRead::Stand() const {
    if (!taken || latest != ChangeVersion::Latest() || registry != Managers::RegistryStamp()) return false;
    // A service missing then is missing still while the registry stands; one found must live. Its
    // life is asked first: nearly every one was found.
    return std::apply([](const auto&... held) { return ((held.Alive() || held == kNoService) && ...); },
                      services);
}

ServiceSources DamageCalculationManager::ReadServiceVersions() {
    VersionsRead& read = _versionsRead;
    read.services = {};
    ServiceSources sources;
    sources.chips = ChipsVersion();
    if (ChipEffectManager* chips = Chips()) read.Hold(engine::Ref<ChipEffectManager>(chips));
    sources.relics = VersionOf(read, &RelicManager::BonusVersion);
    sources.unlocks = VersionOf(read, &ContentUnlockManager::UnlockVersion);
    sources.records = VersionOf(read, &SaveDataManager::RecordsVersion);
    sources.bunkerUpgrades = VersionOf(read, &BunkerUpgradeManager::BonusVersion);
    sources.bunkerSkins = VersionOf(read, &BunkerSkinManager::BonusVersion);
    sources.minions = VersionOf(read, &MinionManager::BonusVersion);
    sources.skins = VersionOf(read, &SkinManager::BonusVersion);
    sources.unitSkins = VersionOf(read, &UnitSkinManager::BonusVersion);
    sources.unitUpgrades = VersionOf(read, &UnitUpgradeManager::BonusVersion);
    sources.heroUpgrades = VersionOf(read, &HeroUpgradeManager::BonusVersion);
    sources.resources = VersionOf(read, &ResourceManager::CacheVersion);
    // Taken after the reads: the chips' version, moved when their service is first heard, stands
    // as read.
    read.latest = ChangeVersion::Latest();
    read.registry = Managers::RegistryStamp();
    read.taken = true;
    return sources;
}

// The modes and the player's level are plain fields, read every time; the services' versions
// only when one may have moved. While the versions read last stand, they are those the figures
// hold: each reading of them is checked against the figures at once.
KeptBonuses& DamageCalculationManager::Kept() {
    if (_sourcesChecked) return _kept;
    if (_openVolleys > 0 && _volleyCheck.Stands()) {
        _sourcesChecked = _openCalculations > 0;
        return _kept;
    }
    ServerTimeManager* clock = Held<ServerTimeManager>();
    const engine::DateTime now = clock ? clock->NowUnscaled() : engine::DateTime::MinValue();
    const ModeSources modes = CurrentModeSources(clock != nullptr);
    if (!_versionsRead.Stand()) {
        _versionsRead.versions = ReadServiceVersions();
        _kept.Check({modes, _versionsRead.versions}, now);
    } else if (!_kept.StandWith(modes, now)) {
        _kept.Check({modes, _versionsRead.versions}, now);
    }
    _sourcesChecked = _openCalculations > 0;
    if (_openVolleys > 0) _volleyCheck.Take();  // after the check, which may move the chips' version
    return _kept;
}

bool DamageCalculationManager::VolleyCheck::Stands() const {
    return taken && latest == ChangeVersion::Latest() && registry == Managers::RegistryStamp();
}

void DamageCalculationManager::VolleyCheck::Take() {
    taken = true;
    latest = ChangeVersion::Latest();
    registry = Managers::RegistryStamp();
}

// The equipment's figures go with the rest when anything its getters read differs. Compared at
// the first of them a calculation reads (most reads of the kept figures need none of them).
KeptBonuses& DamageCalculationManager::KeptWithEquipment() {
    KeptBonuses& kept = Kept();
    if (EquipmentChecked()) return kept;
    const EquipmentManager* equipment = Held<EquipmentManager>();
    if (equipment ? !_equipmentStamp.Matches(*equipment) : _equipmentStamp.Taken()) {
        kept.Forget();
        if (equipment)
            _equipmentStamp.Take(*equipment);
        else
            _equipmentStamp.Clear();
    }
    _equipmentChecked = _openCalculations > 0 || _openVolleys > 0;
    _equipmentCheckedRegistry = Managers::RegistryStamp();
    return kept;
}

DamageCalculationManager::Volley::Volley(DamageCalculationManager* calculator) : _calculator(calculator) {
    if (calculator && calculator->_openVolleys++ == 0) ++calculator->_volley;
}

DamageCalculationManager::Volley::~Volley() {
    DamageCalculationManager* calculator = _calculator.Get();
    if (!calculator || --calculator->_openVolleys > 0) return;
    calculator->_volleyCheck = {};
    if (calculator->_openCalculations == 0) calculator->_equipmentChecked = false;
}

float DamageCalculationManager::HeroUpgradeTotal(const HeroUpgradeManager& heroes,
                                                 EHeroUpgradeParameter parameter) {
    return Kept().Get(KeptFigure::HeroUpgradeTotal, engine::ToUnderlying(parameter), kKeptHeroParameters,
                      [&] { return heroes.GetParameterTotalBonus(parameter); });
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
