/*
 * Turns the slot table's JSON into the kit's roulette rows and gives the kit, through Bind, the
 * ticket currency and the loader for them. The jackpot is whichever row LowestWeightSlot returns,
 * and both the lookup and the test for it rest on that. The skip setting and the guaranteed
 * progress belong to the manager, so without one the getter answers false and the setters do
 * nothing.
 */
#include "events/lucky_minion/lucky_minion_roulette_service.h"

#include "core/data/static_tables.h"
#include "engine/values/enum_names.h"
#include "events/lucky_minion/lucky_minion_badges.h"
#include "events/lucky_minion/lucky_minion_manager.h"

namespace cb {

LuckyMinionTableDataSO LuckyMinionTableDataSOParser::FromJson(const LuckyMinionTableDataJsonData& raw) {
    LuckyMinionTableDataSO row;
    row.index = raw.index;
    row.slotIndex = raw.slotIndex;
    const auto type = static_cast<ECurrencyType>(raw.rewardType);
    // The table holds a plain number, so the cast can give a value outside the enum; it is checked
    // before it reaches a row.
    row.rewardType = engine::IsDefined(type) ? type : ECurrencyType::None;
    row.rewardAmount = raw.rewardAmount;
    row.weight = raw.weight;
    return row;
}

std::vector<LuckyMinionTableDataSO> LuckyMinionTableDataSOParser::ParseRows(const std::string& json) {
    std::vector<LuckyMinionTableDataSO> rows;
    if (auto raws = StaticTables::ReadRows<LuckyMinionTableDataJsonData>(json))
        for (const LuckyMinionTableDataJsonData& raw : *raws) rows.push_back(FromJson(raw));
    return rows;
}

std::vector<LuckyMinionTableDataSO> LuckyMinionRouletteService::LoadSlotRows() {
    std::string text = StaticTables::BalanceText(TableName);
    // Only an empty balance text brings in the packed copy. A text that is present but does not
    // parse gives no rows.
    if (text.empty()) text = StaticTables::PackedText(PackedTablePath);
    return LuckyMinionTableDataSOParser::ParseRows(text);
}

void LuckyMinionRouletteService::Initialize(LuckyMinionManager* manager,
                                            engine::Ref<CurrencyManager> currencyManager) {
    Bind(manager, std::move(currencyManager),
         {ECurrencyType::LuckyMinionCurrency, "", ProgressDataResourcePath, kNotLoaded, &LoadSlotRows});
}

std::optional<LuckyMinionTableDataSO> LuckyMinionRouletteService::GetMinWeightRewardData() const {
    const RouletteSlotRow* slot = LowestWeightSlot();
    if (!slot) return std::nullopt;
    return *slot;
}

bool LuckyMinionRouletteService::IsJackpotReward(const LuckyMinionTableDataSO& row) const {
    const RouletteSlotRow* jackpot = LowestWeightSlot();
    // Compared by index and not by address, so a caller's copy of the row still matches.
    return jackpot && jackpot->index == row.index;
}

bool LuckyMinionRouletteService::IsSkipEnabled() const {
    return _manager && _manager->IsSkipAnimationEnabled();
}

void LuckyMinionRouletteService::SetSkipEnabled(bool enabled) {
    if (_manager) _manager->SetSkipAnimationEnabled(enabled);
}

void LuckyMinionRouletteService::RefreshRedDot() {
    if (auto* badges = FeatureBadges::Find<LuckyMinionBadges>()) badges->CheckAll();
}

void LuckyMinionRouletteService::ResetGuaranteedOnJackpot() {
    if (_manager) _manager->ResetGuaranteedProgressOnJackpot();
}

}  // namespace cb
