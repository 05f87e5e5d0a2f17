/*
 * Runs one event's ticket roulette: it adopts the slot and progress rows, draws and grants rewards
 * through the wallet, and pays out rewards for tickets used. Initialize must come first, since
 * spins and claims are refused without a host and a wallet, and Dispose returns the roulette to
 * that refusing state. A spin takes its tickets, draws a slot, grants the reward and then reports
 * usage to the host, whose season total decides which progress rewards can be claimed. The async
 * methods do their work before returning and hand back a finished task.
 */
#include "events/kit/ticket_roulette.h"

#include <utility>

#include <algorithm>
#include <climits>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "events/kit/event_days.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"
#include "shop/shop_manager.h"

namespace cb {

namespace {

// The flag exists so that the lambda runs during static initialization and registers both row
// types.
const bool kRegistered = [] {
    RegisterRowAsset<RouletteSlotRow>("roulette slot row");
    RegisterRowAsset<RouletteProgressRow>("roulette progress row");
    return true;
}();

}  // namespace

// The settings are stored before the two loads because the loads read their folders and slot
// source from them. The host is kept as a plain pointer, so it has to outlive the roulette's use
// or Dispose has to run first.
void TicketRoulette::Initialize(TicketRouletteHost* host, engine::Ref<CurrencyManager> wallet,
                                TicketRouletteSettings settings) {
    _host = host;
    _currencyManager = std::move(wallet);
    _settings = std::move(settings);
    LoadRouletteData();
    LoadProgressRewardData();
}

// Clearing the host makes later spins return kManagerMissing and later claims come back
// unsuccessful. Listeners are dropped too, so they have to subscribe again after another
// Initialize.
void TicketRoulette::Dispose() {
    _host = nullptr;
    _currencyManager = {};
    _rouletteData.clear();
    _progressRewardData.clear();
    _totalWeight = 0;
    _lowestWeight = INT32_MAX;
    _isDataLoaded = false;
    _isProgressDataLoaded = false;
    OnSpinCompleted.Clear();
    OnProgressRewardClaimed.Clear();
}

void TicketRoulette::UseRowsForTest(std::vector<RouletteSlotRow> slots,
                                    std::vector<RouletteProgressRow> progress) {
    AdoptSlots(std::move(slots));
    AdoptProgress(std::move(progress));
}

// A custom slot source takes precedence over the folder. A load that throws is logged and leaves
// an empty table, so spins are refused with the settings' message while progress rewards keep
// working.
void TicketRoulette::LoadRouletteData() {
    try {
        AdoptSlots(_settings.slotSource ? _settings.slotSource()
                                        : event_kit::LoadTableRows<RouletteSlotRow>(_settings.slotFolder));
    } catch (const std::exception& error) {
        engine::Log::Warn("the roulette rows of {} did not load: {}", _settings.slotFolder, error.what());
        AdoptSlots({});
    }
}

void TicketRoulette::LoadProgressRewardData() {
    try {
        AdoptProgress(event_kit::LoadTableRows<RouletteProgressRow>(_settings.progressFolder));
    } catch (const std::exception& error) {
        engine::Log::Warn("the progress rows of {} did not load: {}", _settings.progressFolder, error.what());
        AdoptProgress({});
    }
}

// The totals start afresh here, so adopting rows replaces the old table instead of adding to it.
// The sum is 64-bit, so many large 32-bit weights cannot overflow it. An empty table leaves a
// total of 0 and counts as not loaded.
void TicketRoulette::AdoptSlots(std::vector<RouletteSlotRow> rows) {
    _rouletteData = std::move(rows);
    std::sort(_rouletteData.begin(), _rouletteData.end(),
              [](const RouletteSlotRow& a, const RouletteSlotRow& b) { return a.slotIndex < b.slotIndex; });
    _totalWeight = 0;
    _lowestWeight = INT32_MAX;
    for (const RouletteSlotRow& row : _rouletteData) {
        _totalWeight += row.weight;
        _lowestWeight = std::min(_lowestWeight, row.weight);
    }
    _isDataLoaded = !_rouletteData.empty();
}

// Index order, not threshold order, is what the progress list, the claimable indices and claim-all
// follow afterwards.
void TicketRoulette::AdoptProgress(std::vector<RouletteProgressRow> rows) {
    _progressRewardData = std::move(rows);
    std::sort(_progressRewardData.begin(), _progressRewardData.end(),
              [](const RouletteProgressRow& a, const RouletteProgressRow& b) { return a.index < b.index; });
    _isProgressDataLoaded = !_progressRewardData.empty();
}

std::vector<RouletteSlotRow> TicketRoulette::GetAllSlotData() const { return _rouletteData; }

// The pointer leads into the roulette's own rows and is good only until they are replaced or
// disposed.
const RouletteSlotRow* TicketRoulette::LowestWeightSlot() const {
    if (!_isDataLoaded) return nullptr;
    for (const RouletteSlotRow& row : _rouletteData)
        if (row.weight == _lowestWeight) return &row;
    return nullptr;
}

bool TicketRoulette::IsJackpotSlot(const RouletteSlotRow& slot) const {
    return slot.isSkinBox && _host && _host->IsJackpotBox(slot.rewardBoxId);
}

// One integer below the total weight, then the first slot whose running sum passes it.
const RouletteSlotRow* TicketRoulette::SelectRewardByWeight() {
    if (_rouletteData.empty() || _totalWeight <= 0) return nullptr;
    // The forced index is used up by this draw even when no slot has it; the draw then falls
    // through to the weighted one.
    if (auto forced = std::exchange(_forcedDraw, std::nullopt))
        for (const RouletteSlotRow& row : _rouletteData)
            if (row.slotIndex == *forced) return &row;
    // The total is capped before the cast, or a sum past 32 bits would wrap to a small bound. With
    // weights 10, 30 and 60 the number is 0 to 99: 9 picks the first slot, 10 to 39 the second
    // (running sum 40) and 40 or more the third.
    const int64_t r =
        engine::Random::Global().Below(static_cast<uint32_t>(std::min<int64_t>(_totalWeight, UINT32_MAX)));
    int64_t sum = 0;
    for (const RouletteSlotRow& row : _rouletteData) {
        sum += row.weight;
        if (r < sum) return &row;
    }
    return &_rouletteData.back();
}

// A choice read from the device is taken only when the slot's box holds it: the store is the
// player's to edit, and a stray value would grant any currency.
std::optional<ECurrencyType> TicketRoulette::ChosenSkin(const RouletteSlotRow& slot,
                                                        const RouletteSkinChoices* choices) const {
    // Choices are keyed by slot index, not by box. With no valid choice, including when the shop
    // is absent, the caller grants the slot's own reward.
    if (!slot.isSkinBox || !choices) return std::nullopt;
    auto found = choices->find(slot.slotIndex);
    if (found == choices->end() || found->second == ECurrencyType::None) return std::nullopt;
    auto shop = Managers::Find<ShopManager>();
    if (!shop || !shop->IsEntryOfBox(slot.rewardBoxId, found->second)) return std::nullopt;
    return found->second;
}

engine::Task<RouletteSpinResult> TicketRoulette::SpinAsync(int32_t ticketCount,
                                                           std::optional<RouletteSkinChoices> choices) {
    return engine::Task<RouletteSpinResult>::FromResult(Spin(ticketCount, choices ? &*choices : nullptr));
}

// Tickets are given back whenever the reward could not be granted; they count toward nothing then.
RouletteSpinResult TicketRoulette::Spin(int32_t ticketCount, const RouletteSkinChoices* choices) {
    // These refusals all come before the wallet is touched, so none of them needs a refund.
    if (!_host || !_currencyManager) return RouletteSpinResult::Failed(kManagerMissing);
    CurrencyManager& wallet = *_currencyManager;
    const ECurrencyType ticket = _settings.ticketCurrency;
    if (wallet.GetCurrencyAmount(ticket) < ticketCount) return RouletteSpinResult::Failed(kNotEnoughTickets);
    if (!_isDataLoaded || _totalWeight <= 0)
        return RouletteSpinResult::Failed(std::string(_settings.notLoadedMessage));

    // The ticket, the reward and the record that counts the spin (handed over as it changes) go up
    // in one upload: the wallet uploads a change of its own at once, and a game killed between two
    // uploads kept the ticket spent and forgot the spin.
    SaveDataManager::UploadHold together(Managers::Find<SaveDataManager>().Get());
    // The two flags tell the handler below whether a refund is owed. An exception between spending
    // and granting returns the tickets; one after the grant must not, or the player would keep
    // both reward and tickets.
    bool spent = false, granted = false;
    try {
        wallet.ModifyCurrency(ticket, -ticketCount, false, true);
        spent = true;
        const RouletteSlotRow* slot = SelectRewardByWeight();
        if (!slot) {
            wallet.ModifyCurrency(ticket, ticketCount, false, true);
            return RouletteSpinResult::Failed(kSelectFailed);
        }
        RouletteSpinResult result;
        result.RewardType = slot->rewardType;
        result.RewardAmount = slot->rewardAmount;
        // A chosen skin replaces both the type and the amount of the slot's reward, so exactly one
        // is granted whatever amount the row holds.
        if (auto chosen = ChosenSkin(*slot, choices)) {
            result.RewardType = *chosen;
            result.RewardAmount = 1;
        }
        if (!wallet.ModifyCurrency(result.RewardType, result.RewardAmount, result.ObtainedRewards,
                                   result.GeneratedChips, result.GeneratedEquipments, false, true)) {
            wallet.ModifyCurrency(ticket, ticketCount, false, true);
            return RouletteSpinResult::Failed(kGrantFailed);
        }
        granted = true;
        // When the wallet reports what was obtained, the result shows its first entry instead of
        // the row's reward; the full set stays in ObtainedRewards.
        if (!result.ObtainedRewards.empty()) {
            auto first = result.ObtainedRewards.begin();
            result.RewardType = first->first;
            result.RewardAmount = first->second;
        }
        // Usage is added before the season total is read further down, so the result's total is
        // taken with this spin already reported.
        _host->AddTicketUsage(ticketCount);
        if (IsJackpotSlot(*slot)) {
            result.IsJackpot = true;
            // The count is read before the reset that follows, so the result carries the host's
            // value from before the jackpot was handled.
            result.SpinsSinceLastJackpot = _host->GetSpinsSinceLastJackpot();
            _host->ResetGuaranteedOnJackpot();
        }
        result.Success = true;
        result.SlotIndex = slot->slotIndex;
        result.SkinBoxName = slot->skinBoxName;
        result.IsSkinBox = slot->isSkinBox;
        result.RewardBoxId = slot->rewardBoxId;
        result.TotalTicketUsed = _host->GetSeasonTotalSpins();
        // The jackpot is recorded only after every field is filled in, because the host receives
        // the whole result. Listeners and badges come after that.
        if (result.IsJackpot) _host->RecordJackpot(result);
        OnSpinCompleted.Emit(result);
        _host->RefreshBadges();
        return result;
    } catch (const std::exception& error) {
        if (spent && !granted && _currencyManager)
            _currencyManager->ModifyCurrency(ticket, ticketCount, false, true);
        return RouletteSpinResult::Failed(error.what());
    }
}

engine::Task<std::vector<RouletteSpinResult>> TicketRoulette::MultiSpinAsync(
    int32_t spinCount, std::optional<RouletteSkinChoices> choices) {
    // A series stops after a spin that failed or left the guaranteed reward due; one already due
    // when it starts still makes its first spin.
    std::vector<RouletteSpinResult> results;
    // Each pass is a full spin of one ticket with its own upload. If 10 are asked for and the
    // third leaves the guaranteed reward due, 3 results return and 7 tickets are never spent. With
    // 4 tickets and none won back, the fifth result is the refusal, so the last entry may be a
    // failure. A count of 0 gives an empty list.
    for (int32_t i = 0; i < spinCount; ++i) {
        results.push_back(Spin(1, choices ? &*choices : nullptr));
        if (!results.back().Success || (_host && _host->IsGuaranteedDue())) break;
    }
    return engine::Task<std::vector<RouletteSpinResult>>::FromResult(std::move(results));
}

const RouletteProgressRow* TicketRoulette::GetProgressRewardDataByIndex(int32_t index) const {
    for (const RouletteProgressRow& row : _progressRewardData)
        if (row.index == index) return &row;
    return nullptr;
}

// An unknown index gets the largest int, a threshold that reads as out of reach.
int32_t TicketRoulette::GetRequiredTicketsForProgress(int32_t progressIndex) const {
    const RouletteProgressRow* row = GetProgressRewardDataByIndex(progressIndex);
    return row ? row->requiredTickets : INT_MAX;
}

// The row is looked up before the counts are compared, so an unknown index is refused outright and
// doesn't depend on the INT_MAX threshold. Reaching the threshold exactly is enough: 50 spins open
// a reward that requires 50.
bool TicketRoulette::CanClaimProgressReward(int32_t progressIndex) const {
    if (!_host || _host->IsProgressRewardClaimed(progressIndex)) return false;
    if (!GetProgressRewardDataByIndex(progressIndex)) return false;
    return _host->GetSeasonTotalSpins() >= GetRequiredTicketsForProgress(progressIndex);
}

std::vector<int32_t> TicketRoulette::GetClaimableProgressIndices() const {
    std::vector<int32_t> indices;
    for (const RouletteProgressRow& row : _progressRewardData)
        if (CanClaimProgressReward(row.index)) indices.push_back(row.index);
    return indices;
}

// The list is a snapshot: the claimed marks are read from the host at the call and don't follow
// later claims. Without a host every row shows as unclaimed.
std::vector<RouletteProgressRewardInfo> TicketRoulette::GetProgressRewardList() const {
    std::vector<RouletteProgressRewardInfo> list;
    for (const RouletteProgressRow& row : _progressRewardData)
        list.push_back({row.index, row.requiredTickets, _host && _host->IsProgressRewardClaimed(row.index),
                        row.rewardType, row.rewardAmount, row.loop});
    return list;
}

std::optional<RouletteProgressRewardInfo> TicketRoulette::GetProgressRewardInfo(int32_t progressIndex) const {
    for (const RouletteProgressRewardInfo& info : GetProgressRewardList())
        if (info.Index == progressIndex) return info;
    return std::nullopt;
}

std::vector<RouletteProgressRow> TicketRoulette::GetAllProgressRewardData() const {
    return _progressRewardData;
}

// The claim is recorded only once its reward was granted.
RouletteProgressClaim TicketRoulette::ClaimProgressReward(int32_t progressIndex) {
    RouletteProgressClaim claim;
    // Eligibility is checked again on every claim, so a second request for a reward the host has
    // marked as claimed returns an unsuccessful claim and grants nothing.
    if (!CanClaimProgressReward(progressIndex) || !_currencyManager) return claim;
    try {
        // The reward and the mark that it was claimed go up in one upload, or a kill between two
        // uploads lets it be claimed again.
        SaveDataManager::UploadHold together(Managers::Find<SaveDataManager>().Get());
        const RouletteProgressRow* row = GetProgressRewardDataByIndex(progressIndex);
        if (!row || !_currencyManager->ModifyCurrency(row->rewardType, row->rewardAmount, claim.obtained,
                                                      claim.chips, claim.equipment, false, true))
            return {};
        _host->RecordProgressRewardClaim(progressIndex);
        claim.success = true;
        // Listeners and badges are told after the host has recorded the claim, so what they read
        // from it already includes this one.
        OnProgressRewardClaimed.Emit(progressIndex);
        _host->RefreshBadges();
        return claim;
    } catch (const std::exception& error) {
        engine::Log::Warn("a progress reward was not claimed: {}", error.what());
        return {};
    }
}

engine::Task<RouletteProgressClaim> TicketRoulette::ClaimProgressRewardAsync(int32_t progressIndex) {
    return engine::Task<RouletteProgressClaim>::FromResult(ClaimProgressReward(progressIndex));
}

engine::Task<RouletteProgressClaimAll> TicketRoulette::ClaimAllProgressRewardsAsync() {
    RouletteProgressClaimAll all;
    // The indices are gathered before the first claim, and each is checked again as it is claimed.
    // One that fails is skipped without stopping the rest, so `claimed` holds only those that
    // succeeded.
    for (int32_t index : GetClaimableProgressIndices()) {
        RouletteProgressClaim claim = ClaimProgressReward(index);
        if (!claim.success) continue;
        all.claimed.push_back(index);
        // Amounts of the same currency are added together, so two rewards of 50 appear as one
        // entry of 100, while chips and equipment are appended one by one.
        for (const auto& [type, amount] : claim.obtained) all.obtained[type] += amount;
        all.chips.insert(all.chips.end(), claim.chips.begin(), claim.chips.end());
        all.equipment.insert(all.equipment.end(), claim.equipment.begin(), claim.equipment.end());
    }
    return engine::Task<RouletteProgressClaimAll>::FromResult(std::move(all));
}

}  // namespace cb
