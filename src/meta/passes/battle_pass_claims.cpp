// Claims and paid tracks: whether a slot can be claimed, granting its rewards (currencies, random
// rewards, Ark and duel modules, duel chip choices), the batch claim, and the paid tracks opened
// by the store, for gems or by the duel pass ticket.
#include "core/events/event_manager.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "meta/passes/battle_pass_badges.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_reward_claim_result.h"
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/screens/vanguard_chip_selection_popup.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_module_service.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr std::string_view kArkGemUnlockEvent = "arkpass_gem_unlock";
// Frames to wait between two chip popups when a box gives more than one pick.
constexpr int kChipPickGapFrames = 2;

// An unknown track reads as unclaimed. That alone opens nothing, because CanClaimSlot tests
// IsTrackOpen first and it refuses the same indexes.
bool ClaimFlag(const BattlePassLevelRewardSaveData& entry, int32_t trackIndex) {
    switch (trackIndex) {
        case PassTracks::Free:
            return entry.isFirstRewardClaimed;
        case PassTracks::Second:
            return entry.isSecondRewardClaimed;
        case PassTracks::Third:
            return entry.isThirdRewardClaimed;
        default:
            return false;
    }
}

// Null means that the level has no record yet, which callers read as nothing claimed there.
const BattlePassLevelRewardSaveData* FindLevelEntry(const BattlePassProgressSaveData& progress,
                                                    int32_t level) {
    for (const BattlePassLevelRewardSaveData& entry : progress.levelRewards)
        if (entry.level == level) return &entry;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the claim test

bool BattlePassManager::IsTrackOpen(const BattlePassProgressSaveData& progress, int32_t trackIndex) const {
    // The free track needs no purchase, the two paid ones follow their saved flags, and any other
    // index counts as closed.
    switch (trackIndex) {
        case PassTracks::Free:
            return true;
        case PassTracks::Second:
            return progress.isSecondTrackUnlocked;
        case PassTracks::Third:
            return progress.isThirdTrackUnlocked;
        default:
            return false;
    }
}

// The test shared by live and expired passes; whether the pass has run out is left to the caller.
// rewardsOf names the pass whose rewards are looked up, while level, open tracks and claims come
// from progress.
bool BattlePassManager::CanClaimSlot(const BattlePassProgressSaveData& progress, const std::string& rewardsOf,
                                     int32_t level, int32_t trackIndex) const {
    if (level > progress.currentLevel || !IsTrackOpen(progress, trackIndex)) return false;
    std::optional<Rewards> rewards = GetLevelReward(rewardsOf, level, trackIndex);
    // A slot without rewards is not claimable, so empty cells of the table never light a badge or
    // get marked as claimed.
    if (!rewards || rewards->empty()) return false;
    const BattlePassLevelRewardSaveData* entry = FindLevelEntry(progress, level);
    // A missing record counts as unclaimed, since records are created by the first claim at a
    // level.
    return !entry || !ClaimFlag(*entry, trackIndex);
}

bool BattlePassManager::CanClaimReward(const std::string& passTypeId, int32_t level,
                                       int32_t trackIndex) const {
    const BattlePassProgressSaveData* progress = GetBattlePassProgress(passTypeId);
    if (!progress || IsBattlePassExpired(*progress)) return false;
    return CanClaimSlot(*progress, passTypeId, level, trackIndex);
}

bool BattlePassManager::CanClaimRewardForExpired(const BattlePassProgressSaveData& progress, int32_t level,
                                                 int32_t trackIndex) const {
    // Skips the expiry test and works on the record passed in, not on the one stored under the id.
    return CanClaimSlot(progress, progress.battlePassTypeID, level, trackIndex);
}

bool BattlePassManager::IsRewardClaimed(const std::string& passTypeId, int32_t level,
                                        int32_t trackIndex) const {
    const BattlePassProgressSaveData* progress = GetBattlePassProgress(passTypeId);
    const BattlePassLevelRewardSaveData* entry = progress ? FindLevelEntry(*progress, level) : nullptr;
    return entry && ClaimFlag(*entry, trackIndex);
}

// Keeps one record per level by searching before adding. Use the returned reference before another
// level is added, as growing the list may move the records.
BattlePassLevelRewardSaveData& BattlePassManager::GetOrCreateLevelReward(BattlePassProgressSaveData& progress,
                                                                         int32_t level) {
    for (BattlePassLevelRewardSaveData& entry : progress.levelRewards)
        if (entry.level == level) return entry;
    BattlePassLevelRewardSaveData& added = progress.levelRewards.emplace_back();
    added.level = level;
    return added;
}

// Sets one flag and leaves the others alone, so the tracks of a level can be claimed in any order.
// It does not save or notify; the caller does both.
void BattlePassManager::SetClaimed(BattlePassProgressSaveData& progress, int32_t level, int32_t trackIndex) {
    BattlePassLevelRewardSaveData& entry = GetOrCreateLevelReward(progress, level);
    if (trackIndex == PassTracks::Free) entry.isFirstRewardClaimed = true;
    if (trackIndex == PassTracks::Second) entry.isSecondRewardClaimed = true;
    if (trackIndex == PassTracks::Third) entry.isThirdRewardClaimed = true;
}

// ---------------------------------------------------------------- granting

bool BattlePassManager::IsChipSelectCurrency(ECurrencyType currency) const {
    // A group id above zero is what marks a currency as a chip-select box.
    return VanguardChipSelectBoxTable::GetGroupId(currency) > 0;
}

bool BattlePassManager::ModifyCurrencyWithArk(ArkManager* ark, CurrencyManager* wallet,
                                              ECurrencyType currency, int32_t amount, bool save) {
    // Ark currencies go to the Ark manager when it exists, and the save flag is not used for them.
    // Everything else, including Ark currencies without that manager, goes to the wallet.
    if (ark && IsArkCurrency(currency)) {
        ark->AddCurrency(currency, amount);
        return true;
    }
    return wallet && wallet->ModifyCurrency(currency, amount, false, save);
}

// Grants each reward of one slot and records in result what can be shown. The return value reports
// modules separately, because a module without a data row is handed over yet leaves nothing in
// result.
bool BattlePassManager::GrantRewards(const std::string& passTypeId, const Rewards& rewards, bool batch,
                                     bool saveImmediately, BattlePassRewardClaimResult& result) {
    bool moduleHandedOver = false;
    auto wallet = Managers::Find<CurrencyManager>();
    auto ark = Managers::Find<ArkManager>();
    for (const BattlePassRewardDef& reward : rewards) {
        if (reward.Type == BattlePassRewardDef::ERewardType::Module) {
            // Module rewards carry their id as text; atoi turns text that is not a number into 0.
            const int32_t moduleId = std::atoi(reward.Id.c_str());
            if (passTypeId == PassIds::Vanguard) {
                moduleHandedOver |= GrantVanguardModuleRewardToResult(moduleId, result);
            } else if (ark) {
                // An amount of 0 still gives one module, and an amount of 3 adds the module three
                // times and lists it three times.
                const int64_t times = std::max<int64_t>(reward.Amount, 1);
                const ArkModuleDataSO* data = ark->GetModuleData(moduleId);
                for (int64_t i = 0; i < times; ++i) {
                    ark->AddModule(moduleId);
                    if (data) result.GrantedModules.push_back(data);
                }
                moduleHandedOver = true;
            }
            continue;
        }
        const ECurrencyType currency = reward.GetCurrencyType();
        // The amount is capped before it is narrowed: 3,000,000,000 becomes 2,147,483,647 instead
        // of wrapping to a negative number.
        const int32_t amount = static_cast<int32_t>(std::min<int64_t>(reward.Amount, INT32_MAX));
        if (amount < 1 || currency == ECurrencyType::None) continue;
        if (!batch && IsChipSelectCurrency(currency)) continue;  // the chip choice grants it
        // When the wallet takes the currency as a random reward, it gets the result's lists to
        // fill with what came out. The loop then moves on, or the same reward would be added a
        // second time as plain currency.
        if (wallet &&
            wallet->TryProcessRandomRewardForDisplay(currency, amount, &result.CurrencyRewards,
                                                     &result.GeneratedChips, &result.GeneratedEquipments))
            continue;
        // The batch passes false for saving on each currency, because ClaimAllRewardsInBatch saves
        // the wallet once at its end.
        const bool added =
            batch ? wallet && wallet->ModifyCurrency(currency, amount, false, false)
                  : ModifyCurrencyWithArk(ark.Get(), wallet.Get(), currency, amount, saveImmediately);
        // Only what was really added is recorded, so the result shows no currency that was
        // refused.
        if (added) result.AddCurrency(currency, amount);
    }
    return moduleHandedOver;
}

// One duel module, however many the row says; handed over when the module service exists.
bool BattlePassManager::GrantVanguardModuleRewardToResult(int32_t moduleId,
                                                          BattlePassRewardClaimResult& result) {
    auto vanguard = Managers::Find<VanguardManager>();
    VanguardModuleService* modules = vanguard ? vanguard->ModuleService() : nullptr;
    if (!modules) return false;
    // The module is added in the background and not waited for, so true means that the grant was
    // started.
    modules->AddModuleAsync(moduleId).Forget();
    if (const VanguardModuleDataSO* data = modules->GetModuleData(moduleId))
        result.GrantedVanguardModules.push_back(data);
    return true;
}

// Call this after the claim has been marked; before that, the slot just claimed would still count
// as waiting and hold the event back.
void BattlePassManager::DispatchClaimedWhenNothingLeft() const {
    if (!HasAnyClaimableReward()) EventManager::Dispatch(GameEventType::BattlePassRewardClaimed);
}

void BattlePassManager::RefreshMinionBadge(const std::string& passTypeId) const {
    // Only the minion pass needs this direct refresh; it does nothing when the badge set is not
    // there.
    if (passTypeId != PassIds::Minion) return;
    if (auto badges = FeatureBadges::Find<BattlePassBadges>())
        badges->CheckMinionBattlePassRewardAvailability();
}

// ---------------------------------------------------------------- claims

// A chip-select slot is refused here, as the batch skips it: its box is granted only by the chip
// choice, so marking it claimed would lose it.
std::shared_ptr<BattlePassRewardClaimResult> BattlePassManager::ClaimBattlePassReward(
    const std::string& passTypeId, int32_t level, int32_t trackIndex, bool saveImmediately) {
    // Passing CanClaimReward also proves that the progress record exists, which is why it is used
    // below without a null test.
    if (!IsReady() || !CanClaimReward(passTypeId, level, trackIndex)) return nullptr;
    int32_t groupId = 0, chooseCount = 0;
    ECurrencyType box = ECurrencyType::None;
    if (TryGetChipSelectReward(passTypeId, level, trackIndex, groupId, chooseCount, box)) return nullptr;
    BattlePassProgressSaveData* progress = GetBattlePassProgress(passTypeId);
    // Marked before anything is granted, so a listener that runs during the grant already sees the
    // slot as claimed and cannot claim it again.
    SetClaimed(*progress, level, trackIndex);
    auto result = std::make_shared<BattlePassRewardClaimResult>();
    bool moduleHandedOver = false;
    if (std::optional<Rewards> rewards = GetLevelReward(passTypeId, level, trackIndex))
        moduleHandedOver = GrantRewards(passTypeId, *rewards, false, saveImmediately, *result);
    // Listeners such as the pass badges recheck claims when this fires, so it has to follow
    // SetClaimed.
    OnRewardClaimed().Emit(passTypeId, level, trackIndex);
    DispatchClaimedWhenNothingLeft();
    if (saveImmediately) StartSave();
    RefreshMinionBadge(passTypeId);
    // A null result does not prove that the claim was refused: a slot whose rewards all had an
    // amount of 0 is marked claimed and still returns null.
    return result->HasRewards() || moduleHandedOver ? result : nullptr;
}

std::shared_ptr<BattlePassRewardClaimResult> BattlePassManager::ClaimAllRewardsInBatch(
    const std::string& passTypeId) {
    if (!IsReady() || passTypeId.empty()) return nullptr;
    const BattlePassProgressSaveData* found = GetBattlePassProgress(passTypeId);
    auto wallet = Managers::Find<CurrencyManager>();
    // A missing wallet stops the batch before any slot is marked, since currencies could then not
    // be paid out.
    if (!found || IsBattlePassExpired(*found) || !wallet) return nullptr;
    auto result = std::make_shared<BattlePassRewardClaimResult>();
    bool moduleHandedOver = false;
    int32_t claimed = 0;
    // The level is copied once, so a level gained through a listener during the batch is not
    // walked until the next claim.
    const int32_t currentLevel = found->currentLevel;
    for (int32_t level = 1; level <= currentLevel; ++level)
        for (int32_t track = 0; track < PassTracks::Count; ++track) {
            int32_t groupId = 0, chooseCount = 0;
            ECurrencyType box = ECurrencyType::None;
            // Each slot is tested afresh, so one that a listener claimed in the meantime is passed
            // over. Chip boxes stay unclaimed for the player to choose from.
            if (!CanClaimReward(passTypeId, level, track) ||
                TryGetChipSelectReward(passTypeId, level, track, groupId, chooseCount, box))
                continue;
            // A listener may have restarted or replaced the pass: the record is found again.
            BattlePassProgressSaveData* progress = GetBattlePassProgress(passTypeId);
            if (!progress) break;
            SetClaimed(*progress, level, track);
            if (std::optional<Rewards> rewards = GetLevelReward(passTypeId, level, track))
                moduleHandedOver |= GrantRewards(passTypeId, *rewards, true, false, *result);
            ++claimed;
            // Sent for every slot, unlike the saves and the closing event, which come once after
            // the loop.
            OnRewardClaimed().Emit(passTypeId, level, track);
        }
    // With nothing claimed there is nothing to store or announce. Otherwise wallet and pass
    // progress are saved separately, each once for the whole batch.
    if (claimed > 0) {
        wallet->SaveCurrencyDataAsync().Forget();
        StartSave();
        DispatchClaimedWhenNothingLeft();
        RefreshMinionBadge(passTypeId);
    }
    return result->HasRewards() || moduleHandedOver ? result : nullptr;
}

bool BattlePassManager::HasAnyClaimableReward() const {
    for (const auto& [id, progress] : _activeBattlePasses) {
        // The Ark pass is left out, so rewards waiting there neither light the summary badge nor
        // hold back the claimed event.
        if (id == PassIds::Ark || IsBattlePassExpired(progress)) continue;
        for (int32_t level = 1; level <= progress.currentLevel; ++level)
            for (int32_t track = 0; track < PassTracks::Count; ++track)
                if (CanClaimSlot(progress, id, level, track)) return true;
    }
    return false;
}

// Finds the lowest reached level with an open track still unclaimed. At level 5, with levels 1 and
// 2 done and level 3 lacking its unlocked second track, the answer is 3. With everything claimed
// it is the current level, and -1 means no running pass.
int32_t BattlePassManager::GetAvailableRewardLevel(const std::string& passTypeId) const {
    const BattlePassProgressSaveData* progress = GetBattlePassProgress(passTypeId);
    if (!progress || IsBattlePassExpired(*progress)) return -1;
    for (int32_t level = 1; level <= progress->currentLevel; ++level) {
        const BattlePassLevelRewardSaveData* entry = FindLevelEntry(*progress, level);
        // Paid tracks count only once unlocked. The test reads claim flags alone and does not look
        // at the level's rewards.
        if (!entry || !entry->isFirstRewardClaimed ||
            (progress->isSecondTrackUnlocked && !entry->isSecondRewardClaimed) ||
            (progress->isThirdTrackUnlocked && !entry->isThirdRewardClaimed))
            return level;
    }
    return progress->currentLevel;
}

// ---------------------------------------------------------------- chip choices (the duel pass)

bool BattlePassManager::TryGetChipSelectReward(const std::string& passTypeId, int32_t level,
                                               int32_t trackIndex, int32_t& groupId, int32_t& chooseCount,
                                               ECurrencyType& boxCurrency) const {
    // Chip boxes are chosen only in the duel pass; for other passes the slot takes the normal
    // claim path.
    if (passTypeId != PassIds::Vanguard) return false;
    std::optional<Rewards> rewards = GetLevelReward(passTypeId, level, trackIndex);
    if (!rewards) return false;
    for (const BattlePassRewardDef& reward : *rewards) {
        if (reward.Type != BattlePassRewardDef::ERewardType::Currency) continue;
        const ECurrencyType currency = reward.GetCurrencyType();
        const int32_t group = VanguardChipSelectBoxTable::GetGroupId(currency);
        // The first chip box in the slot decides group, count and currency; later ones are not
        // looked at. The outputs are left untouched when false is returned.
        if (group <= 0) continue;
        groupId = group;
        // The reward amount is the number of picks: 3 asks for three chips, and 0 is raised to
        // one.
        chooseCount = static_cast<int32_t>(std::clamp<int64_t>(reward.Amount, 1, INT32_MAX));
        boxCurrency = currency;
        return true;
    }
    return false;
}

// Works in two visits: one stores the player's picks, a later one grants them once the slot is
// claimable. The chosen ids come back when chips were granted, an empty list when picks were only
// stored, and nullopt when nothing happened. The id is taken by value because the coroutine
// outlives the call that started it.
engine::Task<std::optional<std::vector<std::string>>> BattlePassManager::HandleChipSelectSlotAsync(
    std::string passTypeId, int32_t level, int32_t trackIndex) {
    int32_t groupId = 0, chooseCount = 0;
    ECurrencyType box = ECurrencyType::None;
    if (!IsReady() || !TryGetChipSelectReward(passTypeId, level, trackIndex, groupId, chooseCount, box) ||
        IsRewardClaimed(passTypeId, level, trackIndex))
        co_return std::nullopt;
    auto vanguard = Managers::Find<VanguardManager>();
    VanguardChipGachaService* chips = vanguard ? vanguard->ChipGacha() : nullptr;
    if (!chips) co_return std::nullopt;
    // A second request while the first one's grant runs must not grant the chips twice.
    const auto slot = std::make_tuple(passTypeId, level, trackIndex);
    if (_chipSelectInFlight.contains(slot)) co_return std::nullopt;
    _chipSelectInFlight.insert(slot);
    // The destructor frees the slot on every way out, including a cancelled popup. Without it an
    // early return would leave the slot blocked.
    struct Release {
        BattlePassManager* self;
        std::tuple<std::string, int32_t, int32_t> slot;
        ~Release() { self->_chipSelectInFlight.erase(slot); }
    } release{this, slot};

    const std::vector<std::string>* stored = chips->GetPendingChipSelection(passTypeId, level, trackIndex);
    // Stored picks are granted without asking again, but only when they cover the whole count.
    // With 1 stored out of 2, the popups open instead.
    if (CanClaimReward(passTypeId, level, trackIndex) && stored &&
        static_cast<int32_t>(stored->size()) >= chooseCount) {
        // Copied before waiting, because clearing the pending selection during the grant could
        // take the stored list away.
        std::vector<std::string> chosen = *stored;
        co_await GrantAndClaimChipSelectAsync(passTypeId, level, trackIndex, groupId, chosen);
        co_return chosen;
    }
    if (!UIManager::Find()) co_return std::nullopt;
    const VanguardChipSelectBoxEntry* boxRow = VanguardChipSelectBoxTable::Get(box);
    const std::string titleKey =
        VanguardChipConst::GetSelectBoxTitleKey(boxRow ? boxRow->boxRarity : EChipRarityType::Common);
    // Another copy for the same reason: the popups wait, and the stored list may change meanwhile.
    const std::vector<std::string> preselection = stored ? *stored : std::vector<std::string>{};
    std::vector<std::string> picked;
    for (int32_t pick = 0; pick < chooseCount; ++pick) {
        if (pick > 0) co_await engine::Frames(kChipPickGapFrames);
        std::optional<std::string> preselected;
        // Earlier picks are offered again by position; popups beyond the end of the stored list
        // start without one.
        if (static_cast<size_t>(pick) < preselection.size()) preselected = preselection[pick];
        std::optional<std::string> chosen =
            co_await VanguardChipSelectionPopup::ShowAndGetSelectionAsync(groupId, titleKey, preselected);
        // Cancelling any popup drops the whole round: the picks made so far are not stored, and an
        // earlier stored selection stays.
        if (!chosen || chosen->empty()) co_return std::nullopt;
        picked.push_back(*chosen);
    }
    // The picks are stored but not granted, even when the slot could be claimed now; the next call
    // does that.
    co_await chips->SetPendingChipSelectionAsync(passTypeId, level, trackIndex, picked);
    co_return std::vector<std::string>{};
}

// Grants the chosen chips, then clears the stored picks, marks the slot and saves. The slot stays
// unclaimed while the grants run, so the in-flight entry held by HandleChipSelectSlotAsync is what
// stops a second grant in that time.
engine::Task<bool> BattlePassManager::GrantAndClaimChipSelectAsync(std::string passTypeId, int32_t level,
                                                                   int32_t trackIndex, int32_t groupId,
                                                                   std::vector<std::string> chipIds) {
    // The duel mode's chip service, found again at each step: the grants wait.
    auto vanguard = Managers::Find<VanguardManager>();
    VanguardChipGachaService* chips = vanguard ? vanguard->ChipGacha() : nullptr;
    if (!chips) co_return false;
    for (const std::string& chipId : chipIds) co_await chips->GrantSelectedChipAsync(groupId, chipId);
    co_await chips->ClearPendingChipSelectionAsync(passTypeId, level, trackIndex);
    // Looked up only after the waits, since a pointer taken before them could refer to a record
    // that has been replaced.
    BattlePassProgressSaveData* progress = GetBattlePassProgress(passTypeId);
    if (!progress) co_return false;
    SetClaimed(*progress, level, trackIndex);
    OnRewardClaimed().Emit(passTypeId, level, trackIndex);
    DispatchClaimedWhenNothingLeft();
    // Waited for, unlike the background save of the other claims, so true comes after the save
    // call has finished.
    co_await SaveBattlePassDataAsync();
    co_return true;
}

// ---------------------------------------------------------------- paid tracks

bool BattlePassManager::UnlockBattlePassTrack(const std::string& passTypeId, int32_t trackIndex,
                                              int32_t cost) {
    BattlePassProgressSaveData* progress = GetBattlePassProgress(passTypeId);
    if (!IsReady() || !progress) return false;
    // Only the two paid tracks open; any other index would take the gems for nothing.
    if (trackIndex != PassTracks::Second && trackIndex != PassTracks::Third) return false;
    // An open track is a success and costs nothing, so a repeated call does not charge the gems
    // twice.
    if (IsTrackOpen(*progress, trackIndex)) return true;
    // A cost of 0 skips the wallet altogether; store purchases, tickets and queued grants come in
    // this way.
    if (cost > 0) {
        auto wallet = Managers::Find<CurrencyManager>();
        if (!wallet || !wallet->CanAfford(ECurrencyType::Gem, cost, true)) return false;
        wallet->ModifyCurrency(ECurrencyType::Gem, -cost, false, true);
        progress = GetBattlePassProgress(passTypeId);  // a listener of the wallet may have moved it
        if (!progress) return false;
    }
    if (trackIndex == PassTracks::Second) progress->isSecondTrackUnlocked = true;
    if (trackIndex == PassTracks::Third) progress->isThirdTrackUnlocked = true;
    StartSave();
    // Logged only for gem unlocks of the Ark pass; free calls with cost 0 leave no event.
    if (passTypeId == PassIds::Ark && cost > 0)
        AnalyticsEventLogger::LogEvent(AnalyticsEventParams(std::string(kArkGemUnlockEvent))
                                           .WithAttributionAction("GemPurchase")
                                           .WithParameter("track_index", trackIndex)
                                           .WithParameter("gem_cost", cost));
    // The Ark manager is told after the flag is set, so it can already read the track as open.
    // This applies to purchases, gems and queued grants alike.
    if (passTypeId == PassIds::Ark && trackIndex == PassTracks::Third)
        if (auto ark = Managers::Find<ArkManager>()) ark->NotifyPaidArkPassUnlocked();
    return true;
}

// True means that the track is open now. When the unlock is refused, for example because the pass
// is not running, the grant is queued and false is returned; TryApplyPendingTrackGrants opens it
// later.
bool BattlePassManager::GrantPurchasedTrack(const std::string& passTypeId, int32_t trackIndex) {
    if (!IsReady()) return false;  // the order waits with the store until the passes run
    if (UnlockBattlePassTrack(passTypeId, trackIndex, 0)) return true;
    // An index that is not a paid track could never be applied, so it is turned away before the
    // queue.
    if (trackIndex != PassTracks::Second && trackIndex != PassTracks::Third) return false;
    const bool queued =
        std::any_of(_pendingTrackGrants.begin(), _pendingTrackGrants.end(),
                    [&](const BattlePassPendingTrackGrant& grant) {
                        return grant.battlePassTypeID == passTypeId && grant.trackIndex == trackIndex;
                    });
    // Store deliveries can repeat, and one entry per pass and track is enough, since opening a
    // track twice changes nothing.
    if (!queued) {
        _pendingTrackGrants.push_back({passTypeId, trackIndex});
        StartSave();
    }
    return false;
}

// Unlike GrantPurchasedTrack, this returns true when the unlock is merely queued, because the
// ticket has been taken up either way. The count only has to be positive: 3 tickets in one call
// open the same single track.
bool BattlePassManager::RedeemUnlockTicket(int32_t count) {
    if (count <= 0) return false;
    const std::string target = UnlockTicketTargetTypeID;
    if (GetBattlePassProgress(target) && UnlockBattlePassTrack(target, UnlockTicketTargetTrack, 0))
        return true;
    const bool queued = std::any_of(_pendingTrackGrants.begin(), _pendingTrackGrants.end(),
                                    [&](const BattlePassPendingTrackGrant& grant) {
                                        return grant.battlePassTypeID == target &&
                                               grant.trackIndex == UnlockTicketTargetTrack;
                                    });
    if (!queued) {
        _pendingTrackGrants.push_back({target, UnlockTicketTargetTrack});
        StartSave();
    }
    return true;
}

// Applies the unlock alone: a grant that is refused again stays where it is, never queued twice.
void BattlePassManager::TryApplyPendingTrackGrants() {
    bool removed = false;
    // Walks from the back so that erasing an entry moves only those already visited: with three
    // entries the order is 2, 1, 0.
    for (size_t i = _pendingTrackGrants.size(); i-- > 0;) {
        const BattlePassPendingTrackGrant& grant = _pendingTrackGrants[i];
        const bool paidTrack =
            grant.trackIndex == PassTracks::Second || grant.trackIndex == PassTracks::Third;
        // Dropped are entries that can never apply, with no pass id or no paid track, and those
        // whose unlock succeeded, which includes a track already open. While the pass is absent or
        // the manager is not ready, the entry stays for the next try.
        const bool drop = grant.battlePassTypeID.empty() || !paidTrack ||
                          (GetBattlePassProgress(grant.battlePassTypeID) &&
                           UnlockBattlePassTrack(grant.battlePassTypeID, grant.trackIndex, 0));
        if (!drop) continue;
        _pendingTrackGrants.erase(_pendingTrackGrants.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    // One save covers all removals, and a run that removed nothing writes nothing.
    if (removed) StartSave();
}

}  // namespace cb
