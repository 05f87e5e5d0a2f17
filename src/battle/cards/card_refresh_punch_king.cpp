// Beside the main offers: how many refreshes a battle allows, the punch king's glowing target per
// wave whose kill opens a pick, and the offers prepared for the punch king and race tower modes.
#include <cmath>

#include "battle/cards/card_links.h"
#include "battle/cards/card_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/boss/punch_king_boss_controller.h"
#include "battle/flow/effects/effect_instance.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
// Global chips of this effect type raise the refresh limit; GetMaxRefreshCount sums their values.
constexpr int32_t kAdditionalCardRefresh = 571;
// A trigger point for trimming, not a hard cap: CleanupPunchKingWaveInfos keeps more records when
// the oldest still awaits its target's death.
constexpr size_t kKeptWaveRecords = 3;
// Far outside the field, so the prewarm play of the marker is not seen.
const engine::Vec2 kPrewarmPosition{-99999, -99999};
}  // namespace

// ---- Refreshes ----

// The count of each battle is kept for the whole run, in memory only; no battle runs yet.
void CardManager::InitializeRefreshTrackingSystem() {
    _refreshUsageCountByGameUID.clear();
    _currentGameUID.clear();
}

// One refresh is the base, and it is also the answer when there are no managers or no chip
// service. Chip values are summed first and rounded down once, so fractions from several chips add
// up: 0.5 and 0.5 give 1 extra, 2 in all, while a single 0.5 gives nothing.
int32_t CardManager::GetMaxRefreshCount() const {
    if (!Managers::Instance() || !CardLinks::Current().HasChipService()) return 1;
    float sum = 0;
    for (const CardLinks::ChipEffect& chip : CardLinks::Current().GlobalChipEffects())
        if (chip.effectType == kAdditionalCardRefresh) sum += chip.effectValue;
    return engine::SaturatingCast<int32_t>(std::floor(sum)) + 1;
}

// Looks the battle up with find, so asking never adds an entry; a battle without one has used
// none.
int32_t CardManager::GetCurrentRefreshUsedCount() const {
    if (_currentGameUID.empty()) return 0;
    auto found = _refreshUsageCountByGameUID.find(_currentGameUID);
    return found == _refreshUsageCountByGameUID.end() ? 0 : found->second;
}

// Held at zero because the limit is worked out anew at each call and may have dropped below what
// was used: 3 used against a limit of 2 leaves 0, not -1.
int32_t CardManager::GetRemainingRefreshCount() const {
    return std::max(GetMaxRefreshCount() - GetCurrentRefreshUsedCount(), 0);
}

// Needs a battle id as well as refreshes left. Before the first battle GetRemainingRefreshCount
// reports the full limit, yet this answers false, so the two are not interchangeable.
bool CardManager::CanUseRefreshThisGame() const {
    return !_currentGameUID.empty() && GetCurrentRefreshUsedCount() < GetMaxRefreshCount();
}

// Adds one use without checking the limit, so callers ask CanUseRefreshThisGame first. Without a
// battle id nothing is recorded, which keeps an entry under the empty key out of the map.
void CardManager::MarkRefreshUsed() {
    if (_currentGameUID.empty()) return;
    _refreshUsageCountByGameUID[_currentGameUID] += 1;
}

// ---- Punch king targets ----

int32_t CardManager::EnemyInstanceId(const BaseEnemyController* enemy) {
    // The object's slot: a pooled enemy keeps it for all its lives.
    return enemy ? static_cast<int32_t>(enemy->Slot()) : -1;
}

// Adds up the wave's enemy counts, leaving out groups whose id is the boss's. With ids 7 and 9,
// counts 10 and 1, and boss id 9, the total is 10. A group without a matching id counts as
// ordinary, and a boss id below 1 excludes nothing. OnEnemySpawnedForPunchKing skips the boss too,
// and the two must agree or the drawn number could lie beyond the last counted spawn.
int32_t CardManager::CalculatePunchKingTotalEnemyCount(const WaveDataSO* waveData) const {
    if (!waveData) return 0;
    const int32_t boss = Managers::Instance() ? CardLinks::Current().PunchKingBossId() : -1;
    int32_t total = 0;
    for (size_t i = 0; i < waveData->enemyCounts.size(); ++i) {
        const bool isBoss = boss >= 1 && i < waveData->enemyIDs.size() && waveData->enemyIDs[i] == boss;
        if (!isBoss) total += waveData->enemyCounts[i];
    }
    return total;
}

// Holds one record per wave index, whichever of the wave start and the first spawn comes first.
// Null means the wave has nobody to mark; nothing is stored then, so a later call with other wave
// data can still create the record.
std::shared_ptr<CardManager::PunchKingWaveTargetInfo> CardManager::FindOrCreateWaveRecord(
    int32_t waveIndex, const WaveDataSO* waveData, bool& created) {
    created = false;
    for (auto& info : _punchKingWaveTargets)
        if (info->WaveIndex == waveIndex) return info;
    const int32_t total = CalculatePunchKingTotalEnemyCount(waveData);
    if (total < 1) return nullptr;
    auto info = std::make_shared<PunchKingWaveTargetInfo>();
    info->WaveIndex = waveIndex;
    // Spawn numbers count from 1. With a total of 5 the draw gives 0 to 4, hence a target from 1
    // to 5.
    info->TargetSpawnNumber = 1 + static_cast<int32_t>(RandomBelow(static_cast<size_t>(total)));
    _punchKingWaveTargets.push_back(info);
    created = true;
    return info;
}

// The spawn handler's way in, for which it makes no difference whether the record is new.
std::shared_ptr<CardManager::PunchKingWaveTargetInfo> CardManager::GetOrCreatePunchKingWaveInfo(
    int32_t waveIndex, const WaveDataSO* waveData) {
    bool created = false;
    return FindOrCreateWaveRecord(waveIndex, waveData, created);
}

void CardManager::OnWaveStartedForPunchKing(const WaveEventData& data) {
    if (!IsPunchKingMode()) return;
    bool created = false;
    // Going on only for a record made just now keeps a repeated start event for the same wave from
    // prewarming again.
    if (!FindOrCreateWaveRecord(data.WaveIndex, data.WaveData, created) || !created) return;
    if (data.WaveIndex == 0) PrewarmPunchKingTargetEffectAsync().Forget();
}

// Plays the marker once out of sight and stops it at once, ahead of the first real target.
engine::Task<> CardManager::PrewarmPunchKingTargetEffectAsync() {
    auto effects = Managers::Find<EffectManager>();
    if (!effects) co_return;
    engine::Ref<EffectInstance> instance =
        co_await effects->PlayEffectAsync(EEffectType::VFX_LuckyEnemy_Shiny, kPrewarmPosition);
    if (instance) instance->StopEffect();
}

// Counts the wave's ordinary spawns and marks the one whose number was drawn: with a target of 3,
// the third non-boss spawn. The count only rises, so equality holds for a single spawn of the
// wave. A null controller still counts as a spawn but cannot become the target.
void CardManager::OnEnemySpawnedForPunchKing(const EnemyEventData& data) {
    if (!IsPunchKingMode()) return;
    BaseEnemyController* enemy = data.EnemyController.Get();
    if (dynamic_cast<PunchKingBossController*>(enemy)) return;
    auto stages = Managers::Find<StageManager>();
    if (!stages) return;
    std::shared_ptr<PunchKingWaveTargetInfo> info =
        GetOrCreatePunchKingWaveInfo(stages->CurrentWaveIndex, stages->CurrentWaveData);
    if (!info || info->HasTriggeredSelection) return;
    info->CurrentSpawnCount += 1;
    if (info->CurrentSpawnCount == info->TargetSpawnNumber && enemy) {
        // The id is stored before the marker is requested, so a death during loading is still
        // matched to this record.
        info->TargetEnemyInstanceID = EnemyInstanceId(enemy);
        PlayPunchKingTargetEffectAsync(info, data.EnemyController).Forget();
    }
}

// Takes the record and the enemy by value: both must outlive the wait below, during which
// CleanupPunchKingWaveInfos may drop the record from the list.
engine::Task<> CardManager::PlayPunchKingTargetEffectAsync(std::shared_ptr<PunchKingWaveTargetInfo> info,
                                                           engine::Ref<BaseEnemyController> enemy) {
    auto effects = Managers::Find<EffectManager>();
    if (!info || !enemy || !effects) co_return;
    try {
        engine::Ref<engine::Node> node(enemy->GetNode());
        const engine::Vec2 position =
            enemy->GetNode()->Position() + engine::Vec2{0, PunchKingTargetEffectYOffset};
        engine::Ref<EffectInstance> instance =
            co_await effects->PlayEffectAsync(EEffectType::VFX_LuckyEnemy_Shiny, position, node, node);
        // Without a marker the target stays valid; its death still opens a pick.
        if (!instance) co_return;
        // The target may have died while the marker loaded.
        if (info->HasTriggeredSelection)
            instance->StopEffect();
        else
            info->TargetEffectInstance = KeptEffect::Of(std::move(instance));
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Warn("punch king marker failed: {}", e.what());
    }
}

void CardManager::StopPunchKingTargetEffect(PunchKingWaveTargetInfo& info) {
    // The marker may have given way to a later one at its kind's cap; that play is not ours.
    info.TargetEffectInstance.Stop();
}

// Searches from the newest wave back, because a pooled enemy's slot may also stand in an older
// record. One death settles at most one record. A null enemy has id -1, which the check for -1
// keeps from matching records without a target.
void CardManager::OnEnemyDiedForPunchKing(const EnemyEventData& data) {
    if (!IsPunchKingMode()) return;
    const int32_t id = EnemyInstanceId(data.EnemyController.Get());
    for (auto it = _punchKingWaveTargets.rbegin(); it != _punchKingWaveTargets.rend(); ++it) {
        // A shared record: the list may lose it while the selection below runs.
        std::shared_ptr<PunchKingWaveTargetInfo> info = *it;
        if (info->HasTriggeredSelection) continue;
        if (info->TargetEnemyInstanceID == -1 || info->TargetEnemyInstanceID != id) continue;
        StopPunchKingTargetEffect(*info);
        // Set before the selection opens: a marker still loading sees the flag and stops itself,
        // and no second death can use this record.
        info->HasTriggeredSelection = true;
        info->TargetEnemyInstanceID = -1;
        TriggerPunchKingCardSelection();
        CleanupPunchKingWaveInfos();
        return;
    }
}

// Removes from the front only and halts at the first record not yet triggered. Of five records
// with the first triggered and the second not, four remain.
void CardManager::CleanupPunchKingWaveInfos() {
    while (_punchKingWaveTargets.size() > kKeptWaveRecords &&
           _punchKingWaveTargets.front()->HasTriggeredSelection)
        _punchKingWaveTargets.erase(_punchKingWaveTargets.begin());
}

// Opens a pick or leaves it owed. While another card screen is open only the pending count goes
// up; when no card can be offered now, the retry task takes over.
void CardManager::TriggerPunchKingCardSelection() {
    if (!Managers::Instance() || CardLinks::Current().IsCardSelectionOpen()) {
        _pendingPunchKingCardSelectionCount += 1;
        return;
    }
    std::vector<const CardDataSO*> choices = GeneratePunchKingCardChoices(PunchKingChoiceCount);
    if (choices.empty()) {
        RetryPunchKingCardSelectionAsync(SelectionToken(), 0).Forget();
        return;
    }
    OweOrOpenPunchKingOffer(std::move(choices));
}

void CardManager::OweOrOpenPunchKingOffer(std::vector<const CardDataSO*> choices) {
    // Copied here because the event data below takes the original. The offer is in place before
    // the screen is asked to open.
    CurrentChoices = choices;
    IsCardSelectionActive = true;
    _cardChoicesEventData.Choices = std::move(choices);
    _cardChoicesEventData.EliteSettings = nullptr;
    // Read from the event data, since the moved-from argument no longer holds the cards.
    _cardChoicesEventData.ChoiceCount = static_cast<int32_t>(_cardChoicesEventData.Choices.size());
    _cardChoicesEventData.IsEliteSelection = false;
    _cardChoicesEventData.IsBossKill = false;
    _cardChoicesEventData.ForceCardCount = 0;
    _cardChoicesEventData.UpdateTimestamp();
    if (CardLinks::Current().ShowCardSelection(_cardChoicesEventData)) return;
    // The screen did not open: the pick is not lost but owed, and no offer is left hanging.
    CurrentChoices.clear();
    IsCardSelectionActive = false;
    _pendingPunchKingCardSelectionCount += 1;
}

// Waits, then tests whether cards can be offered yet. Each failed try starts a new task with a
// higher count until the maximum, where the pick becomes owed. A cancelled wait ends the chain
// without owing anything.
engine::Task<> CardManager::RetryPunchKingCardSelectionAsync(engine::CancelToken token, int32_t retryCount) {
    if (retryCount >= PunchKingCardRetryMaxCount) {
        _pendingPunchKingCardSelectionCount += 1;
        co_return;
    }
    try {
        co_await engine::RealDelayMs(PunchKingCardRetryDelayMs, token);
    } catch (const engine::TaskCanceled&) {
        co_return;
    }
    // The mode is asked again because it may have changed during the wait.
    if (token.IsCancelled() || !IsPunchKingMode()) co_return;
    // This draw is only a test; TriggerPunchKingCardSelection makes its own, so the cards offered
    // can differ from these.
    if (!GeneratePunchKingCardChoices(PunchKingChoiceCount).empty())
        TriggerPunchKingCardSelection();
    else
        RetryPunchKingCardSelectionAsync(token, retryCount + 1).Forget();
}

std::vector<const CardDataSO*> CardManager::GeneratePunchKingCardChoices(int32_t count) {
    std::vector<const CardDataSO*> available = GetAvailableCards(GetPromotionEligibleUnits());
    if (available.empty()) return {};
    return SelectCardsByWeight(available, count);
}

// Only records the offer as active; showing it is left to the caller.
void CardManager::PrepareRaceTowerCardSelection(std::vector<const CardDataSO*> choices) {
    CurrentChoices = std::move(choices);
    IsCardSelectionActive = true;
}

}  // namespace cb
