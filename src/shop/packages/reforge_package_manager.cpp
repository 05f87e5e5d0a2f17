#include "shop/packages/reforge_package_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "battle/flow/tables/stage_rows.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "engine/app/random.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/package_clock.h"
#include "shop/packages/package_save.h"

namespace cb {

namespace {

const ManagerRegistration<ReforgePackageManager> kRow("ReforgePackageManager");
const SaveKindRecord<ReforgePackageSaveData> kKind(ESaveDataType::ReforgePackage);
engine::Task<> ApplyReforgePackageManager(std::shared_ptr<ReforgePackageSaveData> record) {
    if (auto packages = Managers::Find<ReforgePackageManager>(); packages && record)
        packages->LoadFromSaveData(std::move(record));
    co_return;
}
const SaveApplyRegistration<ReforgePackageSaveData> kApply(ESaveDataType::ReforgePackage, 77,
                                                           &ApplyReforgePackageManager);

using C = EReforgeUnlockCondition;
constexpr EReforgeTrack kTracks[] = {EReforgeTrack::Normal, EReforgeTrack::Special, EReforgeTrack::Promotion,
                                     EReforgeTrack::LuckyDungeon};

// Keeps the depth raised for the length of one of the manager's own period endings, on every exit.
class LadderMutation {
public:
    explicit LadderMutation(int32_t& depth) : _depth(depth) { ++_depth; }
    ~LadderMutation() { --_depth; }
    LadderMutation(const LadderMutation&) = delete;
    LadderMutation& operator=(const LadderMutation&) = delete;

private:
    int32_t& _depth;
};

bool AtLeast(EquipmentTier tier, EquipmentTier min) {
    return static_cast<int32_t>(tier) >= static_cast<int32_t>(min);
}
bool AtLeast(EquipmentRarity rarity, EquipmentRarity min) {
    return static_cast<int32_t>(rarity) >= static_cast<int32_t>(min);
}

}  // namespace

// ---------------------------------------------------------------- start-up

engine::Task<> ReforgePackageManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    if (!_config)
        if (auto resources = Managers::Find<ResourceManager>())
            _config = resources->LoadResource<ReforgePackageConfigSO>(
                LimitedPackageManager::REFORGE_CONFIG_PATH, false);
    if (auto record = co_await LoadPackageRecordAsync<ReforgePackageSaveData>(ESaveDataType::ReforgePackage))
        _saveData = std::move(record);
    EventManager::Subscribe<EquipmentRefineExecutedEventData>(GameEventType::EquipmentRefineExecuted, this,
                                                              &ReforgePackageManager::OnRefineExecuted);
    EventManager::Subscribe(GameEventType::EquipmentRefineTabClosed, this,
                            &ReforgePackageManager::OnRefineTabClosed);
    EventManager::Subscribe<EquipmentAcquiredEventData>(GameEventType::EquipmentAcquired, this,
                                                        &ReforgePackageManager::OnEquipmentAcquired);
    EventManager::Subscribe<std::string>(GameEventType::LimitedPackageExpired, this,
                                         &ReforgePackageManager::OnLimitedPackageExpired);
    EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this,
                                            &ReforgePackageManager::OnStageCompletedForReforge);
    EventManager::Subscribe<LuckyDungeonSweepEventData>(GameEventType::LuckyDungeonSweepCompleted, this,
                                                        &ReforgePackageManager::OnLuckyDungeonSwept);
    if (auto limited = Limited())
        _purchaseConnection =
            limited->OnPackagePurchased.Connect(this, &ReforgePackageManager::OnPackagePurchased);
    for (EReforgeTrack track : kTracks) ConsumeIfExpired(track);
    EvaluateLoginConditions();
    EvaluatePersistedRefineCountConditions();
    for (EReforgeTrack track : kTracks) RefreshTrack(track, false);
    co_await BaseManager::InitializeAsync();
}

void ReforgePackageManager::Cleanup() {
    EventManager::Unsubscribe<EquipmentRefineExecutedEventData>(GameEventType::EquipmentRefineExecuted, this,
                                                                &ReforgePackageManager::OnRefineExecuted);
    EventManager::Unsubscribe(GameEventType::EquipmentRefineTabClosed, this,
                              &ReforgePackageManager::OnRefineTabClosed);
    EventManager::Unsubscribe<EquipmentAcquiredEventData>(GameEventType::EquipmentAcquired, this,
                                                          &ReforgePackageManager::OnEquipmentAcquired);
    EventManager::Unsubscribe<std::string>(GameEventType::LimitedPackageExpired, this,
                                           &ReforgePackageManager::OnLimitedPackageExpired);
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageCompleted, this,
                                              &ReforgePackageManager::OnStageCompletedForReforge);
    EventManager::Unsubscribe<LuckyDungeonSweepEventData>(GameEventType::LuckyDungeonSweepCompleted, this,
                                                          &ReforgePackageManager::OnLuckyDungeonSwept);
    if (auto limited = Limited()) limited->OnPackagePurchased.Disconnect(_purchaseConnection);
    BaseManager::Cleanup();
}

engine::Ref<LimitedPackageManager> ReforgePackageManager::Limited() const {
    return Managers::Find<LimitedPackageManager>();
}

void ReforgePackageManager::Save() { SavePackageRecord(ESaveDataType::ReforgePackage, _saveData); }
void ReforgePackageManager::TriggerSave() { Save(); }

int32_t ReforgePackageManager::OwnedStones() const {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrency(ECurrencyType::ReforgeCurrency) : 0;
}

// ---------------------------------------------------------------- conditions

bool ReforgePackageManager::IsRefineConditionSatisfied(const ReforgeUnlockEntry& entry,
                                                       const EquipmentRefineExecutedEventData& data) const {
    switch (entry.condition) {
        case C::CumulativeRefineCount:
            return _saveData->cumulativeRefineCount - _saveData->GetRefineBaseline(entry.productId) >=
                   entry.threshold;
        case C::SessionRefineStoneSpent:
            return _sessionRefineStoneSpent >= entry.threshold;
        case C::RefineTierRarity:
            return AtLeast(data.Tier, entry.minTier) && AtLeast(data.Rarity, entry.minRarity);
        case C::StarOnTier:
            return AtLeast(data.Tier, entry.minTier) && AtLeast(data.Rarity, entry.minRarity) &&
                   data.MaxedBonusCount >= entry.threshold;
        case C::EffectRefined:
            return data.EffectRefineAttempted && AtLeast(data.Rarity, entry.minRarity);
        case C::RefineAcquiredTier:
            return AtLeast(data.Tier, entry.minTier);
        case C::RefineTierRarityCount:
            return _saveData->GetRefineQualifiedCount(entry.productId) >= entry.threshold;
        default:
            return false;
    }
}

bool ReforgePackageManager::IsAcquireConditionSatisfied(const ReforgeUnlockEntry& entry,
                                                        const EquipmentAcquiredEventData& data) const {
    switch (entry.condition) {
        case C::AcquireTier:
            return AtLeast(data.Tier, entry.minTier);
        case C::AcquireTierRarity:
            return AtLeast(data.Tier, entry.minTier) && AtLeast(data.Rarity, entry.minRarity);
        case C::AcquireRarity:
            // A promotion offer answers gear that a promotion made, and nothing else.
            return AtLeast(data.Rarity, entry.minRarity) &&
                   (entry.track != EReforgeTrack::Promotion || data.FromPromotion);
        default:
            return false;
    }
}

bool ReforgePackageManager::IsLoginConditionSatisfied(const ReforgeUnlockEntry& entry) const {
    if (entry.condition == C::Login) return true;
    if (entry.condition != C::ReforgeStoneBelowOnLogin) return false;
    if (!Managers::Find<CurrencyManager>()) return entry.threshold == std::numeric_limits<int32_t>::max();
    return OwnedStones() <= entry.threshold;
}

// ---------------------------------------------------------------- gates

bool ReforgePackageManager::PassesAuxGates(const ReforgeUnlockEntry& entry) const {
    if (entry.maxReforgeStone > 0 &&
        (!Managers::Find<CurrencyManager>() || OwnedStones() >= entry.maxReforgeStone))
        return false;
    return PassesLevelGate(entry);
}

bool ReforgePackageManager::PassesLevelGate(const ReforgeUnlockEntry& entry) const {
    if (entry.minPlayerLevel <= 0 && entry.maxPlayerLevel <= 0) return true;
    if (!entry.levelGateOverrideProductId.empty())
        if (auto limited = Limited(); limited && limited->IsPurchased(entry.levelGateOverrideProductId))
            return true;
    auto player = Managers::Find<PlayerDataManager>();
    const int32_t level = player ? player->CurrentLevel : 0;
    if (entry.minPlayerLevel >= 1 && level < entry.minPlayerLevel) return false;
    return entry.maxPlayerLevel <= 0 || level <= entry.maxPlayerLevel;
}

bool ReforgePackageManager::PassesMinOwnedRarityGate(const ReforgeUnlockEntry& entry) const {
    auto gear = Managers::Find<EquipmentManager>();
    if (entry.track == EReforgeTrack::LuckyDungeon || !_config || !gear ||
        _config->_minOwnedRarityGate == EquipmentRarity::Common)
        return true;
    const EquipmentRarity gate = _config->_minOwnedRarityGate;
    for (const auto& [slot, item] : gear->EquippedItems())
        if (item && AtLeast(item->rarity, gate)) return true;
    for (const auto& item : gear->Inventory())
        if (item && AtLeast(item->rarity, gate)) return true;
    return false;
}

bool ReforgePackageManager::TryPassReShowGate(const std::string& productId) {
    if (!_saveData->HasEverShown(productId)) return true;
    const int64_t now = PackageClock::NowSeconds();
    const int64_t cooldown = _saveData->GetReShowCooldownUntil(productId);
    if (cooldown >= 1 && now < cooldown) return false;
    const int32_t chance = _config ? _config->_reShowPopupChancePercent : DEFAULT_RESHOW_CHANCE_PERCENT;
    if (engine::Random::Global().Range(0, 100) < chance) {
        _saveData->ClearReShowCooldown(productId);
        return true;
    }
    int64_t hours = _config ? _config->_reShowFailCooldownHours : DEFAULT_RESHOW_FAIL_COOLDOWN_HOURS;
    if (hours <= 0) hours = DEFAULT_RESHOW_FAIL_COOLDOWN_HOURS;
    _saveData->SetReShowCooldownUntil(productId, now + hours * SECONDS_PER_HOUR);
    Save();
    return false;
}

bool ReforgePackageManager::MarkSatisfied(const ReforgeUnlockEntry& entry) {
    auto limited = Limited();
    if (entry.productId.empty() || !limited || limited->IsPurchased(entry.productId) ||
        !PassesMinOwnedRarityGate(entry))
        return false;
    if (std::ranges::find(_saveData->satisfiedProductIds, entry.productId) !=
        _saveData->satisfiedProductIds.end())
        return false;
    if (!TryPassReShowGate(entry.productId)) return false;
    _saveData->AddSatisfied(entry.productId);
    if (entry.condition == C::CumulativeRefineCount)
        _saveData->SetRefineBaseline(entry.productId, _saveData->cumulativeRefineCount);
    Save();
    return true;
}

// ---------------------------------------------------------------- events

void ReforgePackageManager::OnRefineExecuted(const EquipmentRefineExecutedEventData& data) {
    _saveData->IncrementRefineCount();
    if (data.ReforgeCost > 0) _sessionRefineStoneSpent += data.ReforgeCost;
    Save();
    if (!_config) return;
    bool any = false;
    for (const ReforgeUnlockEntry& entry : _config->_unlockEntries) {
        if (entry.condition == C::RefineTierRarityCount && AtLeast(data.Tier, entry.minTier) &&
            AtLeast(data.Rarity, entry.minRarity)) {
            _saveData->IncrementRefineQualifiedCount(entry.productId);
            Save();
        }
        if (IsRefineConditionSatisfied(entry, data) && PassesAuxGates(entry)) any |= MarkSatisfied(entry);
    }
    if (any) RefreshAllTracks(true);
}

void ReforgePackageManager::OnEquipmentAcquired(const EquipmentAcquiredEventData& data) {
    if (!_config) return;
    bool any = false;
    for (const ReforgeUnlockEntry& entry : _config->_unlockEntries)
        if (IsAcquireConditionSatisfied(entry, data) && PassesAuxGates(entry)) any |= MarkSatisfied(entry);
    if (any) RefreshAllTracks(true);
}

void ReforgePackageManager::OnStageCompletedForReforge(const StageEventData& data) {
    EvaluateLuckyDungeonConditions(data.StageData ? data.StageData->stageID : 0);
}

void ReforgePackageManager::OnLuckyDungeonSwept(const LuckyDungeonSweepEventData& data) {
    EvaluateLuckyDungeonConditions(data.StageId);
}

// Every completed stage of every mode arrives here; only the lucky dungeon's count.
void ReforgePackageManager::EvaluateLuckyDungeonConditions(int32_t stageId) {
    if (!_config || stageId < kLuckyDungeonFirstStage || stageId > kLuckyDungeonLastStage) return;
    const int32_t number = stageId - kLuckyDungeonFirstStage;
    bool any = false;
    for (const ReforgeUnlockEntry& entry : _config->_unlockEntries)
        if (entry.condition == C::LuckyDungeonStageClear && number >= entry.threshold &&
            PassesAuxGates(entry))
            any |= MarkSatisfied(entry);
    if (any) RefreshAllTracks(true);
}

void ReforgePackageManager::EvaluateLoginConditions() {
    if (!_config) return;
    for (const ReforgeUnlockEntry& entry : _config->_unlockEntries)
        if (IsLoginConditionSatisfied(entry)) MarkSatisfied(entry);
}

void ReforgePackageManager::EvaluatePersistedRefineCountConditions() {
    if (!_config) return;
    for (const ReforgeUnlockEntry& entry : _config->_unlockEntries)
        if (entry.condition == C::RefineTierRarityCount &&
            _saveData->GetRefineQualifiedCount(entry.productId) >= entry.threshold && PassesAuxGates(entry))
            MarkSatisfied(entry);
}

void ReforgePackageManager::OnLimitedPackageExpired(const std::string&) {
    if (_ladderMutationDepth < 1) RefreshAllTracks(false);
}

void ReforgePackageManager::OnPackagePurchased(std::string productId) {
    if (productId.empty() || !_config || !_config->GetUnlockEntry(productId)) return;
    bool removed = false;
    for (const ReforgeUnlockEntry& entry : _config->_unlockEntries) {
        if (entry.condition != C::RefineTierRarityCount || entry.levelGateOverrideProductId != productId)
            continue;
        removed |= _saveData->RemoveRefineQualifiedCount(entry.productId);
        removed |= _saveData->RemoveSatisfied(entry.productId);
    }
    if (removed) Save();
    RefreshAllTracks(true);
}

void ReforgePackageManager::MarkReforgePopupShown(const std::string& productId) {
    if (productId.empty() || _saveData->HasEverShown(productId)) return;
    _saveData->MarkEverShown(productId);
    Save();
}

// ---------------------------------------------------------------- the tracks

const ReforgeUnlockEntry* ReforgePackageManager::GetHighestSatisfied(EReforgeTrack track) const {
    auto limited = Limited();
    if (!_config || !limited) return nullptr;
    const ReforgeUnlockEntry* best = nullptr;
    for (const std::string& id : _saveData->satisfiedProductIds) {
        const ReforgeUnlockEntry* entry = _config->GetUnlockEntry(id);
        if (!entry || entry->track != track || limited->IsPurchased(id) || !PassesLevelGate(*entry)) continue;
        if (!best || entry->numbering > best->numbering) best = entry;
    }
    return best;
}

void ReforgePackageManager::ConsumeIfExpired(EReforgeTrack track) {
    LadderMutation mutation(_ladderMutationDepth);
    auto limited = Limited();
    const std::string active = _saveData->GetActive(track);
    if (active.empty() || !limited) return;
    const bool expired = limited->IsExpired(active);
    if (limited->IsUnlocked(active) && !limited->IsPurchased(active) && !expired) return;
    if (expired) limited->ClearUnlockState(active);
    _saveData->RemoveSatisfied(active);
    _saveData->SetActive(track, {});
    if (const ReforgeUnlockEntry* entry = _config ? _config->GetUnlockEntry(active) : nullptr) {
        if (entry->condition == C::RefineTierRarityCount) _saveData->RemoveRefineQualifiedCount(active);
        if (entry->condition == C::CumulativeRefineCount)
            _saveData->SetRefineBaseline(active, _saveData->cumulativeRefineCount);
    }
}

void ReforgePackageManager::ClearOtherUnlockedInTrack(EReforgeTrack track, const std::string& keepProductId) {
    LadderMutation mutation(_ladderMutationDepth);
    auto limited = Limited();
    if (!_config || !limited) return;
    for (const ReforgeUnlockEntry& entry : _config->_unlockEntries)
        if (entry.track == track && entry.productId != keepProductId &&
            limited->IsUnlocked(entry.productId) && !limited->IsExpired(entry.productId))
            limited->ClearUnlockState(entry.productId);
}

void ReforgePackageManager::RefreshTrack(EReforgeTrack track, bool deferPopup) {
    auto limited = Limited();
    if (!limited) return;
    ConsumeIfExpired(track);
    const ReforgeUnlockEntry* offer = GetHighestSatisfied(track);
    if (!offer) {
        ClearOtherUnlockedInTrack(track, {});
        _saveData->SetActive(track, {});
        Save();
        return;
    }
    const std::string id = offer->productId;
    std::string active = id;
    if (!limited->IsUnlocked(id) || limited->IsExpired(id)) {
        if (limited->CanUnlock(id)) {
            limited->UnlockPackage(id);
            if (deferPopup) {
                if (track == EReforgeTrack::LuckyDungeon) {
                    _pendingLuckyDungeonPopup = true;
                } else {
                    if (track == EReforgeTrack::Promotion)
                        EventManager::Dispatch(GameEventType::ReforgePromotionPopupReady);
                    _pendingLobbyReturnPopup = true;
                }
            }
        } else {
            active.clear();
        }
    }
    ClearOtherUnlockedInTrack(track, id);
    _saveData->SetActive(track, active);
    Save();
}

void ReforgePackageManager::RefreshAllTracks(bool deferPopup) {
    const bool promotionBefore = !_saveData->activePromotionProductId.empty();
    for (EReforgeTrack track : kTracks) RefreshTrack(track, deferPopup);
    // The normal and special offers that the promotion hid may pop up now.
    auto limited = Limited();
    if (promotionBefore && _saveData->activePromotionProductId.empty() && limited &&
        limited->HasNewlyUnlockedReforgePackage())
        _pendingLobbyReturnPopup = true;
}

bool ReforgePackageManager::RefreshForLobbyReturnAndConsumePopup() {
    RefreshAllTracks(true);
    const bool pending = _pendingLobbyReturnPopup;
    _pendingLobbyReturnPopup = false;
    return pending;
}

bool ReforgePackageManager::RefreshLuckyDungeonForLobbyAndConsumePopup() {
    RefreshAllTracks(false);
    const bool pending = _pendingLuckyDungeonPopup;
    _pendingLuckyDungeonPopup = false;
    return pending;
}

}  // namespace cb

// ---------------------------------------------------------------- developer operations

namespace cb {

void ReforgePackageManager::DebugResetSaveData() {
    _saveData = std::make_shared<ReforgePackageSaveData>();
    _sessionRefineStoneSpent = 0;
    Save();
}

void ReforgePackageManager::DebugClearProductState(const std::string& productId) {
    bool changed = _saveData->RemoveSatisfied(productId);
    changed |= std::erase(_saveData->everShownProductIds, productId) > 0;
    for (EReforgeTrack track : kTracks)
        if (_saveData->GetActive(track) == productId) {
            _saveData->SetActive(track, {});
            changed = true;
        }
    const size_t cooldowns = _saveData->reShowCooldowns.size();
    _saveData->ClearReShowCooldown(productId);
    changed |= cooldowns != _saveData->reShowCooldowns.size();
    if (const ReforgeUnlockEntry* entry = _config ? _config->GetUnlockEntry(productId) : nullptr) {
        if (entry->condition == C::CumulativeRefineCount) {
            _saveData->SetRefineBaseline(productId, _saveData->cumulativeRefineCount);
            changed = true;
        }
        if (entry->condition == C::RefineTierRarityCount)
            changed |= _saveData->RemoveRefineQualifiedCount(productId);
    }
    if (changed) Save();
}

bool ReforgePackageManager::DebugForceUnlock(const std::string& productId) {
    auto limited = Limited();
    const ReforgeUnlockEntry* entry = _config ? _config->GetUnlockEntry(productId) : nullptr;
    if (productId.empty() || !entry || !limited || limited->IsPurchased(productId)) return false;
    ClearOtherUnlockedInTrack(entry->track, productId);
    _saveData->AddSatisfied(productId);
    if (limited->CanUnlock(productId)) limited->UnlockPackage(productId);
    _saveData->SetActive(entry->track, productId);
    Save();
    return true;
}

void ReforgePackageManager::DebugResetCooldown(const std::string& productId) {
    if (productId.empty())
        _saveData->reShowCooldowns.clear();
    else
        _saveData->ClearReShowCooldown(productId);
    Save();
}

std::string ReforgePackageManager::DebugInspectConditions() const {
    if (!_config || _config->_unlockEntries.empty()) return "reforge offers: no entries";
    auto limited = Limited();
    std::string report = fmt::format("reforge offers: {} refinements, {} stones this session\n",
                                     _saveData->cumulativeRefineCount, _sessionRefineStoneSpent);
    for (const ReforgeUnlockEntry& entry : _config->_unlockEntries) {
        std::string progress = "-";
        if (entry.condition == C::CumulativeRefineCount)
            progress = fmt::format(
                "{}/{}", _saveData->cumulativeRefineCount - _saveData->GetRefineBaseline(entry.productId),
                entry.threshold);
        else if (entry.condition == C::RefineTierRarityCount)
            progress =
                fmt::format("{}/{}", _saveData->GetRefineQualifiedCount(entry.productId), entry.threshold);
        const bool candidate = std::ranges::find(_saveData->satisfiedProductIds, entry.productId) !=
                               _saveData->satisfiedProductIds.end();
        report += fmt::format(
            "{} {} #{} {} >={} {} {} {} candidate={} active={} bought={} shown={} level={} rarity={}\n",
            entry.productId, engine::EnumName(entry.track), entry.numbering,
            engine::EnumName(entry.condition), entry.threshold, engine::EnumName(entry.minTier),
            engine::EnumName(entry.minRarity), progress, candidate,
            _saveData->GetActive(entry.track) == entry.productId,
            limited && limited->IsPurchased(entry.productId), _saveData->HasEverShown(entry.productId),
            PassesLevelGate(entry), PassesMinOwnedRarityGate(entry));
    }
    return report;
}

std::string ReforgePackageManager::DebugInspectCooldowns() const {
    if (!_config || _config->_unlockEntries.empty()) return "reforge cooldowns: no entries";
    const int64_t now = PackageClock::NowSeconds();
    std::string report = fmt::format("reforge cooldowns at {} s, re-show chance {}%\n", now,
                                     _config->_reShowPopupChancePercent);
    for (const ReforgeUnlockEntry& entry : _config->_unlockEntries) {
        const int64_t until = _saveData->GetReShowCooldownUntil(entry.productId);
        std::string state;
        if (!_saveData->HasEverShown(entry.productId))
            state = "first offer";
        else if (until > now)
            state = fmt::format("{} s ({}m {}s)", until - now, (until - now) / 60, (until - now) % 60);
        else
            state = "re-evaluable";
        report += fmt::format("{} {}\n", entry.productId, state);
    }
    return report;
}

}  // namespace cb
