// The manager's draws: the service's rules wired to the record, the wallet, the modules and the
// season's bans, the badge of a unit's new card, and the shown draw kept until a result is kept.
#include "battle/cards/card_manager.h"
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"
#include "lobby/badges/red_dot_manager.h"
#include "modes/ark/ark_data_service.h"
#include "modes/ark/ark_manager.h"

namespace cb {

// The lambdas hold this, so the service must not outlive the manager, which owns it through
// _gachaService. A second call replaces the service with a freshly wired one.
void ArkManager::CreateGachaService() {
    ArkGachaService::Links links;
    // The record is looked up at each call, so the service follows _saveData when it is replaced.
    // The pointer is lent: ownership stays with the manager.
    links.getSaveData = [this] { return _saveData.get(); };
    links.save = [this] { Save(); };
    // Unlike the record, this pointer is copied once, here. _dataService has to be set before the
    // call, and replacing it later means wiring the service again.
    links.dataService = _dataService.get();
    links.spendCurrency = [this](ECurrencyType type, int32_t amount) { return SpendCurrency(type, amount); };
    links.addCurrency = [this](ECurrencyType type, int32_t amount) { AddCurrency(type, amount); };
    links.getCardManager = [] { return CardManager::Find().Get(); };
    links.addModule = [this](int32_t moduleId) { AddModule(moduleId); };
    // Unit bans are asked by the enum's name, module bans by number, so the unit is turned into
    // its name first.
    links.isUnitBanned = [this](EUnitType unit) { return IsUnitBanned(engine::EnumName(unit)); };
    links.isModuleBanned = [this](int32_t moduleId) { return IsModuleBanned(moduleId); };
    links.isModuleOwned = [this](int32_t moduleId) { return IsModuleOwned(moduleId); };
    links.getSpecialGachaCostCap = [this] { return GetSpecialGachaCostCap(); };
    links.getGachaGoldBonus = [this] { return GetGachaGoldBonus(); };
    links.getGachaExtraSlotCount = [this] { return GetGachaExtraSlotCount(); };
    links.getCardOwnedCount = [this](int32_t cardId) { return GetCardOwnedCount(cardId); };
    _gachaService = std::make_unique<ArkGachaService>(std::move(links));
}

int32_t ArkManager::GetSpecialGachaCostCap() const {
    return _moduleService ? _moduleService->GetSpecialGachaCostCap() : 0;
}

// 0 is also the answer while no service exists, so it does not by itself mean a free draw.
int32_t ArkManager::GetGachaCost(int32_t drawType, ECurrencyType currency) const {
    return _gachaService ? _gachaService->GetGachaCost(drawType, currency) : 0;
}

// Null when the service has not been created, so the caller has to test the result.
std::unique_ptr<ArkGachaResults> ArkManager::ArkGacha(int32_t gachaIndex, ECurrencyType currencyType,
                                                      bool isFreeRefresh) {
    return _gachaService ? _gachaService->ArkGacha(gachaIndex, currencyType, isFreeRefresh) : nullptr;
}

bool ArkManager::HasAvailableGachaItems() const {
    return _gachaService && _gachaService->HasAvailableGachaItems();
}

// The service hands out the result first; the rest only marks a new card. A module result, or a
// card without its row, ends after the service's part.
void ArkManager::AcquireGachaResult(const ArkGachaResult& result) {
    if (!_gachaService) return;
    _gachaService->AcquireGachaResult(result);
    if (!result.IsCard || !result.CardData || !_saveData) return;
    const int32_t unit = static_cast<int32_t>(result.CardData->targetUnit);
    std::vector<int32_t>& fresh = _saveData->newCardUnits;
    // A unit is listed once. While it is still in the list, a second card for it neither saves nor
    // raises the badge again.
    if (std::find(fresh.begin(), fresh.end(), unit) != fresh.end()) return;
    fresh.push_back(unit);
    // Saved before the badge is touched, so the mark is kept even when no RedDotManager is found.
    Save();
    if (auto badges = GetManager<RedDotManager>())
        badges->SetRedDotActive(
            engine::Compose("Lobby.Ark.UnitEdit.{0}", engine::EnumName(result.CardData->targetUnit)), true);
}

const ArkGachaConfigDataSO* ArkManager::GetArkGachaConfigs(int32_t position) const {
    return _dataService ? _dataService->GetArkGachaConfigs(position) : nullptr;
}

// ---- the shown draw, kept until a result is kept ----

void ArkManager::SetPendingGacha(const ArkGachaResults& results, bool returnToLobby) {
    if (!_saveData) return;
    // The flag is set even if every result is null; the list is then empty and TryGetPendingGacha
    // answers false.
    _saveData->hasPendingGacha = true;
    _saveData->pendingGachaResults.clear();
    for (const auto& result : results) {
        if (!result) continue;
        ArkPendingGachaEntry entry;
        entry.isCard = result->IsCard;
        // Only the id is stored, and the row is looked up again on reading. The id of the other
        // kind keeps its default.
        if (result->IsCard && result->CardData) entry.cardId = result->CardData->cardID;
        if (!result->IsCard && result->ModuleData) entry.moduleId = result->ModuleData->moduleId;
        _saveData->pendingGachaResults.push_back(entry);
    }
    // Device clock in local time, not server time. TryGetPendingGacha does not read it, so a kept
    // draw does not expire by age there.
    _saveData->pendingGachaTimestamp = engine::DateTime::SystemUtcNow().ToLocalTime().ToBinary();
    _saveData->pendingGachaReturnToLobby = returnToLobby;
    Save();
}

bool ArkManager::TryGetPendingGacha(ArkGachaResults& results, bool& returnToLobby) const {
    // Both outputs are reset first, so a false answer leaves an empty list and false, not the
    // caller's old values.
    results.clear();
    returnToLobby = false;
    if (!_saveData || !_saveData->hasPendingGacha || _saveData->pendingGachaResults.empty()) return false;
    // Without a card manager the card entries resolve to null and drop out, while module entries
    // can still be restored.
    auto cards = GetManager<CardManager>();
    for (const ArkPendingGachaEntry& entry : _saveData->pendingGachaResults) {
        auto result = std::make_shared<ArkGachaResult>();
        result->IsCard = entry.isCard;
        if (entry.isCard)
            result->CardData = cards ? cards->GetCardData(entry.cardId) : nullptr;
        else
            result->ModuleData = GetModuleData(entry.moduleId);
        // A row that is gone since the draw is left out.
        if (result->CardData || result->ModuleData) results.push_back(std::move(result));
    }
    // The stored draw is left as it is even when no row was found; ClearPendingGacha or the next
    // SetPendingGacha changes it.
    if (results.empty()) return false;
    returnToLobby = _saveData->pendingGachaReturnToLobby;
    return true;
}

void ArkManager::ClearPendingGacha() {
    if (!_saveData) return;
    _saveData->hasPendingGacha = false;
    _saveData->pendingGachaResults.clear();
    _saveData->pendingGachaTimestamp = 0;
    _saveData->pendingGachaReturnToLobby = false;
    Save();
}

}  // namespace cb
