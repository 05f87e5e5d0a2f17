// Unlocking, levelling, promoting and equipping minions. Every change checks first, then takes the
// costs, changes the entry, raises its callbacks and hands the record to the save service.
#include "core/managers/unbuilt.h"
#include "meta/minions/minion_manager.h"
#include "modes/guild/guild_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// Taking the slot count from MaxEquippedMinions keeps the slot search in EquipMinion and the limit
// in CanEquip on the same number.
constexpr int32_t kSlotCount = MinionManager::MaxEquippedMinions;

// Slots count from 0, so the -1 of an unequipped entry is rejected here, and EquipMinion treats it
// as no preference.
bool IsSlot(int32_t slot) { return slot >= 0 && slot < kSlotCount; }

}  // namespace

// ---------------------------------------------------------------- unlock

bool MinionManager::CanUnlockMinion(int32_t minionId, bool showDetail) {
    if (minionId <= 0 || !_saveData) return false;
    const MinionDataSO* row = GetMinionData(minionId);
    auto wallet = Managers::Find<CurrencyManager>();
    if (!row || !wallet) return false;
    // The unlock price is the fragment cost of the first step of the start rarity, the same step
    // on which CompleteUnlock places the minion.
    const int32_t cost = GetRequiredFragmentsByStartRarity(minionId, row->minionRarity,
                                                           GetMinRankForRarity(row->minionRarity));
    // A cost below 1 refuses the unlock instead of making it free, and the wallet is then not
    // asked.
    return cost >= 1 && wallet->CanAfford(row->rankupCurrencyType, cost, showDetail);
}

void MinionManager::UnlockMinion(int32_t minionId) {
    if (!_saveData) return;
    const MinionDataSO* row = GetMinionData(minionId);
    if (!row) return;
    // This may append a locked entry that stays in the list even when the payment is refused
    // below; locked entries are a normal part of the record.
    auto entry = _saveData->GetOrCreateMinionData(minionId);
    if (entry->isUnlocked) return;
    const int32_t cost = GetRequiredFragmentsByStartRarity(minionId, row->minionRarity,
                                                           GetMinRankForRarity(row->minionRarity));
    auto wallet = Managers::Find<CurrencyManager>();
    // The price is checked again because this method can be called without CanUnlockMinion, and
    // nothing may be taken or unlocked on a refusal.
    if (cost < 1 || !wallet || !wallet->CanAfford(row->rankupCurrencyType, cost, false)) return;
    wallet->ModifyCurrency(row->rankupCurrencyType, -cost);
    CompleteUnlock(*entry, *row);
}

// An unlocked minion starts at the lowest level and the first step of its start rarity.
void MinionManager::CompleteUnlock(MinionSaveData& entry, const MinionDataSO& row) {
    entry.isUnlocked = true;
    entry.level = GetMinLevel();
    entry.currentRarity = row.minionRarity;
    entry.currentRank = GetMinRankForRarity(row.minionRarity);
    // The entry is complete and the version raised before the signals go out, so a listener that
    // reads either one sees the unlocked state.
    _bonusVersion.Bump();
    OnMinionUnlocked.Emit(row.id);
    OnPassiveStatsChanged.Emit();
    SaveAsync();
}

// Unlocks without touching the wallet. True means that this call did the unlock; an already
// unlocked minion gives false and keeps its level and rank.
bool MinionManager::ForceUnlockMinion(int32_t minionId) {
    if (!_saveData) return false;
    const MinionDataSO* row = GetMinionData(minionId);
    if (!row) return false;
    auto entry = _saveData->GetOrCreateMinionData(minionId);
    if (entry->isUnlocked) return false;
    CompleteUnlock(*entry, *row);
    return true;
}

void MinionManager::SetMinionRarity(int32_t minionId, EMinionRarity rarity) {
    if (!_saveData) return;
    auto entry = _saveData->GetOrCreateMinionData(minionId);
    // The unlock has to come first, since CompleteUnlock writes the start rarity of the row and
    // would overwrite the one asked for.
    if (!entry->isUnlocked) ForceUnlockMinion(minionId);
    entry->currentRarity = rarity;
    SaveAsync();
}

// ---------------------------------------------------------------- level-up

bool MinionManager::CanLevelUp(int32_t minionId, bool showDetailPopup) {
    auto entry = GetMinionSaveData(minionId);
    if (!entry || !entry->isUnlocked) return false;
    // Row L holds the price of going from L-1 to L, so a minion at level 4 pays by row 5. When
    // there is no such row, the minion can't rise further.
    const MinionUpgradeDataSO* next = GetUpgradeData(entry->level + 1);
    auto wallet = Managers::Find<CurrencyManager>();
    if (!next || !wallet) return false;
    // Both costs must be covered; if the first falls short, the second is not checked.
    return wallet->CanAfford(next->currencyType, next->currencyAmount, showDetailPopup) &&
           wallet->CanAfford(next->fragment, next->fragmentAmount, showDetailPopup);
}

// The entry is held through the wallet changes: each one redraws the open upgrade screen, which
// may let go of its own handle before the level rises.
engine::Task<bool> MinionManager::LevelUpAsync(int32_t minionId) {
    // Passing this check also proves that the entry, the next row and the wallet exist, which is
    // why they are used below without null tests.
    if (!CanLevelUp(minionId, false)) co_return false;
    std::shared_ptr<MinionSaveData> entry = GetMinionSaveData(minionId);
    const MinionUpgradeDataSO* next = GetUpgradeData(entry->level + 1);
    auto wallet = Managers::Find<CurrencyManager>();
    wallet->ModifyCurrency(next->currencyType, -next->currencyAmount);
    wallet->ModifyCurrency(next->fragment, -next->fragmentAmount);
    entry->level += 1;
    _bonusVersion.Bump();
    OnMinionLevelUp.Emit(minionId);
    OnPassiveStatsChanged.Emit();
    SaveAsync();
    co_return true;
}

// ---------------------------------------------------------------- promotion

bool MinionManager::CanPromote(int32_t minionId, bool showDetailPopup) {
    if (!_saveData) return false;
    auto entry = GetMinionSaveData(minionId);
    const MinionDataSO* row = GetMinionData(minionId);
    auto wallet = Managers::Find<CurrencyManager>();
    if (!entry || !entry->isUnlocked || !row || !wallet) return false;
    const MinionPromotionStep next = GetNextPromotionInfo(minionId, *entry);
    // A step without a cost ends the promotion path here, before any price is looked up.
    if (!next.hasCost) return false;
    const int32_t cost = GetRequiredFragmentsByStartRarity(minionId, next.rarity, next.rank);
    return wallet->CanAfford(row->rankupCurrencyType, cost, showDetailPopup);
}

engine::Task<bool> MinionManager::PromoteAsync(int32_t minionId) {
    if (!CanPromote(minionId, false)) co_return false;
    std::shared_ptr<MinionSaveData> entry = GetMinionSaveData(minionId);
    const MinionDataSO* row = GetMinionData(minionId);
    // The step and its cost are worked out from the current rank and rarity, so both are read
    // before the entry changes. Looked up afterwards, they would describe the step after this one.
    const MinionPromotionStep next = GetNextPromotionInfo(minionId, *entry);
    const int32_t cost = GetRequiredFragmentsByStartRarity(minionId, next.rarity, next.rank);
    Managers::Find<CurrencyManager>()->ModifyCurrency(row->rankupCurrencyType, -cost);
    entry->currentRank = next.rank;
    entry->currentRarity = next.rarity;
    _bonusVersion.Bump();
    OnMinionPromoted.Emit(minionId);
    OnPassiveStatsChanged.Emit();
    SaveAsync();
    co_return true;
}

// Fragments are a currency in the wallet, not a field of the entry, so a minion that is still
// locked can collect them. Amounts of 0 or less are ignored, so this can't be used to take
// fragments away.
void MinionManager::AddFragments(int32_t minionId, int32_t amount) {
    if (amount <= 0 || !_saveData) return;
    auto wallet = Managers::Find<CurrencyManager>();
    const MinionDataSO* row = GetMinionData(minionId);
    if (!wallet || !row) return;
    wallet->ModifyCurrency(row->rankupCurrencyType, amount);
    SaveAsync();
}

// ---------------------------------------------------------------- equip slots

bool MinionManager::CanEquip(int32_t minionId) const {
    auto entry = GetMinionSaveData(minionId);
    if (!entry || !entry->isUnlocked || entry->isEquipped) return false;
    return static_cast<int32_t>(_saveData->GetEquippedMinions().size()) < MaxEquippedMinions;
}

// Uses the preferred slot when it is valid and free, otherwise the lowest free one. With slot 0
// taken, a preference for 0 leaves slot at -1 and the search settles on 1.
bool MinionManager::EquipMinion(int32_t minionId, int32_t preferredSlot) {
    if (!CanEquip(minionId)) return false;
    int32_t slot = -1;
    if (IsSlot(preferredSlot) && !_saveData->GetMinionAtSlot(preferredSlot)) slot = preferredSlot;
    for (int32_t candidate = 0; slot < 0 && candidate < kSlotCount; ++candidate)
        if (!_saveData->GetMinionAtSlot(candidate)) slot = candidate;
    // Still possible after CanEquip: that counts only unlocked equipped entries, while
    // GetMinionAtSlot also reports a locked one as holding its slot.
    if (slot < 0) return false;
    auto entry = GetMinionSaveData(minionId);
    entry->equipSlot = slot;
    entry->isEquipped = true;
    OnMinionEquipChanged.Emit(minionId, true);
    OnPassiveStatsChanged.Emit();
    SaveAsync();
    StartGuildLoadoutUpload();
    return true;
}

void MinionManager::UnequipMinion(int32_t minionId) {
    auto entry = GetMinionSaveData(minionId);
    // For a minion that isn't equipped nothing is signalled, saved or uploaded.
    if (!entry || !entry->isEquipped) return;
    entry->isEquipped = false;
    entry->equipSlot = -1;
    OnMinionEquipChanged.Emit(minionId, false);
    OnPassiveStatsChanged.Emit();
    SaveAsync();
    StartGuildLoadoutUpload();
}

// Clears the whole loadout with one save and one OnEquipmentStateChanged, without an
// OnMinionEquipChanged for each minion. Both signals go out even when nothing was equipped.
void MinionManager::UnequipAllMinions() {
    if (!_saveData) return;
    for (const auto& entry : _saveData->minions) {
        if (!entry->isEquipped) continue;
        entry->isEquipped = false;
        entry->equipSlot = -1;
    }
    SaveAsync();
    OnPassiveStatsChanged.Emit();
    OnEquipmentStateChanged.Emit();
}

// The upload is started and not awaited, so equipping returns without its result; without a guild
// manager nothing is sent.
void MinionManager::StartGuildLoadoutUpload() {
    if (auto guild = Managers::Find<GuildManager>()) guild->SyncMyMinionInfoToServerAsync().Forget();
}

}  // namespace cb
