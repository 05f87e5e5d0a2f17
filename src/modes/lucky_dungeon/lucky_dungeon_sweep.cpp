// The lucky dungeon's sweep: paid in sweep tickets and stamina, it grants a full clear's rewards
// and the stage's special box, then saves everything it changed.
#include <string>

#include "battle/flow/stage/stage_gain_totals.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// The context the equipment's experience bonus is asked with.
const std::string kSweepExpContext = "소탕보상";

// Amounts for the same currency add up under one entry, so 100 gold from the stage and 50 from the
// box of extras read 150. A zero is dropped so that the result holds no empty entry.
void Record(LuckyDungeonSweepResult& result, ECurrencyType currency, int32_t amount) {
    if (amount != 0) result.acquiredItems[currency] += amount;
}

}  // namespace

// Everything that can refuse the sweep comes before the spend, so those early returns leave
// nothing to save. From the spend on, each way out passes through a save.
engine::Task<LuckyDungeonSweepResult> LuckyDungeonSweepModule::SweepAsync(int32_t stageId) {
    LuckyDungeonSweepResult result;
    // Tells the code after the try block whether the wallet was touched, and so whether a failed
    // sweep still has something to store.
    bool spent = false;
    try {
        if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
        if (!_currencyManager || !_owner) {
            result.failReason = ESweepFailReason::Error;
            co_return result;
        }
        // The price comes from the stage itself, not from the caller, so a screen that counted
        // differently cannot change what is paid.
        const int32_t tickets = LuckyDungeonManager::GetRequiredEntranceCount(stageId);
        if (!CanPay(tickets, result)) co_return result;
        auto stages = Managers::Find<StageManager>();
        // Without a stage manager the row stays null and the sweep ends as NoStageData, the same
        // as for an unknown stage.
        const StageDataSO* row = stages ? co_await stages->GetStageDataAsync(stageId) : nullptr;
        if (!row) {
            result.failReason = ESweepFailReason::NoStageData;
            co_return result;
        }
        // The row is copied because more awaits follow before it is used, and the copy in this
        // task's frame does not depend on how long the table keeps its row.
        const StageDataSO stage = *row;
        _currencyManager->SpendCurrency(ECurrencyType::LuckySweepTicket, tickets, false);
        _currencyManager->SpendCurrency(ECurrencyType::Stamina, LuckyDungeonManager::STAGE_STAMINA_COST,
                                        false);
        // Set after both spends and before the next await, so an exception from the rewards
        // onwards leads to the fallback save.
        spent = true;

        const auto extra =
            co_await stages->GetAllExtraRewardsForLevelAsync(stageId, SWEEP_REWARD_LEVEL, true);
        GrantClearRewards(stage, extra, result);
        OpenStageBox(stageId, result);
        // Counted after the box is opened, since its gear lands in the same list as the stage's
        // drops. The event is left out when nothing counts.
        const int32_t countable =
            LuckyDungeonAchievementModule::CountAchievementEquipment(result.generatedEquipments);
        if (countable > 0)
            EventManager::Dispatch(GameEventType::LuckyDungeonEquipmentGet,
                                   LuckyDungeonEquipmentGetEventData(countable));
        // Raised before the save so that the record written by SaveAsync already includes this
        // sweep.
        _owner->MutableSaveData().totalSweepCount += 1;
        co_await SaveAsync(!result.generatedEquipments.empty(), !result.generatedChips.empty());
        result.success = true;
        // Listeners hear of the sweep once the save has completed, not while it is still pending.
        EventManager::Dispatch(GameEventType::LuckyDungeonSweepCompleted,
                               LuckyDungeonSweepEventData(stageId));
    } catch (const std::exception& error) {
        engine::Log::Warn("the lucky dungeon sweep of {} failed: {}", stageId, error.what());
        result.success = false;
        result.failReason = ESweepFailReason::Error;
    }
    // What was spent and granted before a failure is saved all the same: the spend would otherwise
    // reach the store with the wallet's next save while the new gear and chips lived in memory alone.
    if (!result.success && spent) {
        // C++ forbids co_await inside a catch handler, so this save stands after the handler and
        // is steered by success and spent. Its own try keeps a second failure out of the caller,
        // who still gets the first one's reason.
        try {
            co_await SaveAsync(!result.generatedEquipments.empty(), !result.generatedChips.empty());
        } catch (const std::exception& error) {
            engine::Log::Warn("the lucky dungeon sweep's grants were not saved: {}", error.what());
        }
    }
    co_return result;
}

// Tickets are tested before stamina, so a player short of both is told about the tickets.
// SweepAsync must have set _currencyManager before this call.
bool LuckyDungeonSweepModule::CanPay(int32_t tickets, LuckyDungeonSweepResult& result) const {
    if (!_currencyManager->CanAfford(ECurrencyType::LuckySweepTicket, tickets)) {
        result.failReason = ESweepFailReason::NotEnoughTicket;
        return false;
    }
    if (!_currencyManager->CanAfford(ECurrencyType::Stamina, LuckyDungeonManager::STAGE_STAMINA_COST)) {
        result.failReason = ESweepFailReason::NotEnoughStamina;
        return false;
    }
    return true;
}

// The stage's gains with its extra rewards of a cleared battle at level 20, then its drops.
void LuckyDungeonSweepModule::GrantClearRewards(const StageDataSO& stage,
                                                const std::map<ECurrencyType, int32_t>& extra,
                                                LuckyDungeonSweepResult& result) {
    StageGainTotals totals = StageGainTotals::Of(stage);
    // The extras join the totals before the experience bonus is applied, so experience that
    // arrives through them is raised as well.
    for (const auto& [currency, amount] : extra) totals.Add(currency, amount);
    if (auto equipment = Managers::Find<EquipmentManager>())
        totals.exp = equipment->ApplyOutGameExpBonuses(totals.exp, kSweepExpContext);

    CurrencyManager& wallet = *_currencyManager;
    // These three are plain balances that create no items, so they take the short ModifyCurrency.
    // Zero or negative totals are skipped.
    for (auto [currency, amount] :
         {std::pair{ECurrencyType::EXP, totals.exp}, std::pair{ECurrencyType::Gold, totals.gold},
          std::pair{ECurrencyType::BunkerUncommon, totals.bunker}}) {
        if (amount <= 0) continue;
        wallet.ModifyCurrency(currency, amount, false, false);
        Record(result, currency, amount);
    }
    // The wallet decides which kits the total turns into and fills the map; the result lists those
    // kits, not the number asked for.
    if (totals.kits > 0) {
        CurrencyManager::CurrencyMap kits;
        if (wallet.HandleStageRandomKitReward(totals.kits, kits))
            for (const auto& [kit, amount] : kits) Record(result, kit, amount);
    }
    // The remaining currencies may turn into gear or chips when granted, so they go through the
    // call that hands the created items back.
    for (const auto& [currency, amount] : totals.others)
        if (amount > 0) GrantWithGeneratedItems(currency, amount, result);
    GrantDrop(stage.clearEquipReward, stage.equipDropAmount, result);
    GrantDrop(stage.clearChipReward, stage.chipDorpAmount, result);
}

// A drop of 1 to maxCount items; a row whose drop is gold (1) drops nothing here.
void LuckyDungeonSweepModule::GrantDrop(ECurrencyType currency, int32_t maxCount,
                                        LuckyDungeonSweepResult& result) {
    if (currency == ECurrencyType::Gold || maxCount < 1) return;
    // The upper bound is exclusive: a maxCount of 3 asks for Range(1, 4) and yields 1, 2 or 3.
    GrantWithGeneratedItems(currency, engine::Random::Global().Range(1, maxCount + 1), result);
}

// Records what the wallet reports as obtained, which can differ from the currency asked for.
// Created items are appended, so those of earlier drops stay in the result. A refused grant leaves
// the result unchanged.
void LuckyDungeonSweepModule::GrantWithGeneratedItems(ECurrencyType currency, int32_t amount,
                                                      LuckyDungeonSweepResult& result) {
    CurrencyManager::CurrencyMap granted;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    if (!_currencyManager->ModifyCurrency(currency, amount, granted, chips, equipment, false, false)) return;
    for (const auto& [obtained, count] : granted) Record(result, obtained, count);
    result.generatedChips.insert(result.generatedChips.end(), chips.begin(), chips.end());
    result.generatedEquipments.insert(result.generatedEquipments.end(), equipment.begin(), equipment.end());
}

// A stage without a box leaves specialBoxType at None. Otherwise the box's items join the sweep's
// own lists, which is why this must run before the equipment is counted and the save flags are
// worked out.
void LuckyDungeonSweepModule::OpenStageBox(int32_t stageId, LuckyDungeonSweepResult& result) {
    const LuckyDungeonDataModule* data = _owner->Data();
    ECurrencyType box = ECurrencyType::None;
    if (!data || !data->TryGetSpecialBoxForStage(stageId, box) || box == ECurrencyType::None) return;
    result.specialBoxType = box;
    _owner->OpenSpecialBoxInto(box, result.generatedEquipments, result.generatedChips,
                               result.specialBoxPayload);
}

// The steps run one after the other, and an exception in one skips those after it. The flags spare
// the equipment and chip stores a write when the sweep made none.
engine::Task<> LuckyDungeonSweepModule::SaveAsync(bool equipmentMade, bool chipsMade) {
    if (equipmentMade)
        if (auto equipment = Managers::Find<EquipmentManager>()) co_await equipment->SaveEquipmentDataAsync();
    if (chipsMade)
        if (auto chips = Managers::Find<ChipManager>()) co_await chips->SaveChipDataAsync();
    if (_currencyManager) co_await _currencyManager->SaveCurrencyDataAsync();
    if (_owner) _owner->SaveRecord();
}

}  // namespace cb
