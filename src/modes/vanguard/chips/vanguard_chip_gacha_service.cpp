/*
 * Runs the chip chests over the player's save: it takes the price, rolls chips that are then
 * owned, and keeps the last result so that it can be rerolled. Paid openings also fill a pity
 * counter, which can be traded for a chip of choice. The service works on the save and callbacks
 * given to Initialize, and most methods refuse or return an empty value without a save. Whatever
 * changes the owned chips does so in memory first, then awaits the save and then sends the change
 * event.
 */
#include <algorithm>
#include <utility>

#include "core/events/event_manager.h"
#include "modes/vanguard/chips/vanguard_cost_table.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_save_data.h"
#include "player/currency/currency_manager.h"

namespace cb {

// Made at first use from one number of the global generator; from then on the service's rolls use
// this generator and leave the global one alone.
engine::Random& VanguardChipGachaService::Rng() {
    if (!_rng) _rng.emplace(engine::Random::Global().NextU32());
    return *_rng;
}

namespace {

// Sent after the save has been awaited, so listeners read chips that have been through the save
// callback.
void ChipsChanged() { EventManager::Dispatch(GameEventType::VanguardChipChanged); }

// The pending chip choice of one reward, found by its pass, level and track.
template <class Records>
auto FindPending(Records& records, const std::string& passTypeId, int32_t level, int32_t trackIndex) {
    return std::find_if(records.begin(), records.end(), [&](const VanguardPendingChipSelection& p) {
        return p.battlePassTypeID == passTypeId && p.level == level && p.trackIndex == trackIndex;
    });
}

bool IsKey(ECurrencyType pay) {
    return pay == ECurrencyType::VanguardStandardKey || pay == ECurrencyType::VanguardSpecialKey;
}

// Tells apart the payments that raise a chest's price; openings paid with keys do not.
bool IsStones(ECurrencyType pay) {
    return pay == ECurrencyType::VanguardStandardDS || pay == ECurrencyType::VanguardSpecialDS;
}

using Entries = std::vector<const VanguardChipPoolEntry*>;

}  // namespace

std::shared_ptr<VanguardChipGachaService> VanguardChipGachaService::Make() {
    // make_shared takes no custom deleter, and this object has to end through DestroyImmediate.
    return std::shared_ptr<VanguardChipGachaService>(
        new VanguardChipGachaService(),
        [](VanguardChipGachaService* service) { service->DestroyImmediate(); });
}

void VanguardChipGachaService::Initialize(VanguardSaveData* save, SaveCallback saveAsync, WalletGetter wallet,
                                          std::function<int32_t()> getRefreshLimit) {
    // The save is kept as a pointer, not copied, so it must outlive its use here. The wallet is a
    // getter and is asked anew at each opening.
    _save = save;
    _saveAsync = std::move(saveAsync);
    _wallet = std::move(wallet);
    _getRefreshLimit = std::move(getRefreshLimit);
}

std::string_view VanguardChipGachaService::ChestIdOf(EVanguardChestType chest) {
    switch (chest) {
        case EVanguardChestType::Standard:
            return StandardChestId;
        case EVanguardChestType::Special:
            return SpecialChestId;
        default:
            return {};
    }
}

engine::Task<> VanguardChipGachaService::SaveAsync() {
    // Without a callback this finishes at once and the change stays in memory.
    if (_saveAsync) co_await _saveAsync();
}

// ---- owned chips ----

std::set<std::string> VanguardChipGachaService::BuildOwnedExclusion() const {
    std::set<std::string> owned;
    if (_save)
        for (const VanguardOwnedChip& chip : _save->vanguardOwnedChips)
            if (chip.count > 0 && !chip.chipId.empty()) owned.insert(chip.chipId);
    return owned;
}

bool VanguardChipGachaService::IsChipOwned(const std::string& chipId) const {
    if (chipId.empty() || !_save) return false;
    return std::any_of(
        _save->vanguardOwnedChips.begin(), _save->vanguardOwnedChips.end(),
        [&](const VanguardOwnedChip& chip) { return chip.chipId == chipId && chip.count > 0; });
}

void VanguardChipGachaService::AddOwnedChip(const std::string& chipId) {
    // Needs a save, which the callers check before they get here.
    auto& owned = _save->vanguardOwnedChips;
    auto record = std::find_if(owned.begin(), owned.end(),
                               [&](const VanguardOwnedChip& c) { return c.chipId == chipId; });
    // A new record starts at 0 so that the increment below serves both cases: a first copy ends at
    // 1, a second at 2.
    if (record == owned.end()) record = owned.insert(owned.end(), VanguardOwnedChip{chipId, 0});
    ++record->count;
    auto& fresh = _save->vanguardNewChipIds;
    // The id is listed as new just once, however many copies arrive.
    if (std::find(fresh.begin(), fresh.end(), chipId) == fresh.end()) fresh.push_back(chipId);
}

void VanguardChipGachaService::RemoveOwnedChip(const std::string& chipId) {
    auto& owned = _save->vanguardOwnedChips;
    auto record = std::find_if(owned.begin(), owned.end(),
                               [&](const VanguardOwnedChip& c) { return c.chipId == chipId; });
    if (record == owned.end()) return;
    // Takes one copy. From 2 it drops to 1 and the record stays; from 1 the record goes, and the
    // new mark with it.
    if (--record->count > 0) return;
    owned.erase(record);
    std::erase(_save->vanguardNewChipIds, chipId);
}

// Distinct chips while unowned ones remain: each rolled chip is owned at once and excluded.
std::pair<Entries, std::vector<std::string>> VanguardChipGachaService::RollSet(std::string_view chestId,
                                                                               int32_t count) {
    std::set<std::string> exclude = BuildOwnedExclusion();
    Entries entries;
    std::vector<std::string> ids;
    for (int32_t i = 0; i < count; ++i) {
        const VanguardChipPoolEntry* entry =
            VanguardChipDropTable::Roll(std::string(chestId), Rng(), exclude);
        // A roll that finds nothing is skipped, so the result can be shorter than the count asked
        // for, or empty.
        if (!entry) continue;
        AddOwnedChip(entry->chipId);
        // The set was built before the loop, so owning the chip does not update it; without this
        // line the next roll could give the same chip.
        exclude.insert(entry->chipId);
        entries.push_back(entry);
        ids.push_back(entry->chipId);
    }
    return {std::move(entries), std::move(ids)};
}

std::pair<Entries, std::vector<std::string>> VanguardChipGachaService::TakeForcedDraw() {
    Entries entries;
    std::vector<std::string> ids;
    // The exchange empties the forced list while reading it, so it serves a single opening. Ids
    // unknown to the pool are dropped.
    for (const std::string& chipId : std::exchange(_forcedDraw, {})) {
        const VanguardChipPoolEntry* entry = VanguardChipPoolTable::Get(chipId);
        if (!entry) continue;
        AddOwnedChip(entry->chipId);
        entries.push_back(entry);
        ids.push_back(entry->chipId);
    }
    return {std::move(entries), std::move(ids)};
}

// ---- opening ----

int32_t VanguardChipGachaService::GetOpenCost(EVanguardChestType chest, ECurrencyType payCurrency) const {
    // A key opening costs one key however many chests were opened before.
    if (IsKey(payCurrency)) return 1;
    if (chest == EVanguardChestType::Standard)
        return VanguardCostTable::GetCost(VanguardCostTable::kStandardChest,
                                          _save ? _save->vanguardStandardChestOpenCount : 0);
    return VanguardCostTable::GetCost(VanguardCostTable::kSpecialChest,
                                      _save ? _save->vanguardSpecialChestOpenCount : 0);
}

int32_t VanguardChipGachaService::GetOpenCount(EVanguardChestType chest) const {
    if (!_save) return 0;
    return chest == EVanguardChestType::Standard ? _save->vanguardStandardChestOpenCount
                                                 : _save->vanguardSpecialChestOpenCount;
}

engine::Task<std::optional<Entries>> VanguardChipGachaService::OpenChestSetAsync(EVanguardChestType chest,
                                                                                 ECurrencyType payType) {
    const std::string_view chestId = ChestIdOf(chest);
    CurrencyManager* wallet = _wallet ? _wallet() : nullptr;
    if (chestId.empty() || !_save || !wallet || payType == ECurrencyType::None) co_return std::nullopt;
    const int32_t amount = GetOpenCost(chest, payType);
    // A price of 0 or less refuses the opening instead of giving the chest away.
    if (amount <= 0) co_return std::nullopt;
    if (!wallet->CanAfford(payType, amount, true) || !wallet->SpendCurrency(payType, amount, true))
        co_return std::nullopt;
    auto [entries, ids] =
        _forcedDraw.empty()
            ? RollSet(chestId, VanguardChipDropTable::RollDrawCount(std::string(chestId), Rng()))
            : TakeForcedDraw();
    // An opening that rolled nothing gives its price back, in the currency it was paid with.
    if (entries.empty()) {
        wallet->ModifyCurrency(payType, amount, false, true);
        co_return std::nullopt;
    }
    VanguardAnalytics::AccumulateCurrencyFlow(payType, -amount, "chest", wallet->GetCurrency(payType));
    // Every paid opening that yields chips counts towards pity, by key or by stones, whereas the
    // open counts below move for stones alone. One key opening thus adds 1 to pity and leaves the
    // next price as it was.
    if (int32_t* pity = PityCounter(chest)) ++*pity;
    if (IsStones(payType)) {
        if (chest == EVanguardChestType::Standard) ++_save->vanguardStandardChestOpenCount;
        if (chest == EVanguardChestType::Special) ++_save->vanguardSpecialChestOpenCount;
    }
    // Remembered for RerollLastResultAsync, which replaces exactly these chips; the used rerolls
    // start again from 0 for each opening.
    _lastChestType = chest;
    _lastChipIds = std::move(ids);
    _lastDrawCount = static_cast<int32_t>(entries.size());
    _rerollUsedForLast = 0;
    co_await SaveAsync();
    ChipsChanged();
    std::vector<std::string> rarities;
    for (const VanguardChipPoolEntry* entry : entries)
        if (entry) rarities.push_back(engine::EnumName(entry->rarity));
    // Read after the increment, so the reported count includes this opening.
    const int32_t* pity = PityCounter(chest);
    VanguardAnalytics::ChestOpen(chest, rarities, pity ? *pity : 0, IsPityReady(chest));
    co_return entries;
}

// ---- the reroll ----

bool VanguardChipGachaService::CanRerollLastResult() const {
    // With a limit of 2, rerolls pass at 0 and 1 used and stop at 2. Without a limit getter there
    // are none.
    return !_lastChipIds.empty() && _getRefreshLimit && _rerollUsedForLast < _getRefreshLimit();
}

// Never fewer chips than the result it replaces; the old chips are still owned while it rolls.
engine::Task<std::optional<Entries>> VanguardChipGachaService::RerollLastResultAsync() {
    const std::string_view chestId = ChestIdOf(_lastChestType);
    if (!CanRerollLastResult() || !_save || chestId.empty()) co_return std::nullopt;
    // The count asked for is at least that of the last result: if it had 3 chips and the roll says
    // 2, 3 are rolled.
    const int32_t count =
        std::max(VanguardChipDropTable::RollDrawCount(std::string(chestId), Rng()), _lastDrawCount);
    auto [entries, ids] = RollSet(chestId, count);
    // Leaves before anything is removed, so a reroll that finds nothing keeps the old chips and is
    // not counted as used.
    if (entries.empty()) co_return std::nullopt;
    // Takes back one copy per old chip, so copies the player had before the opening remain.
    for (const std::string& old : _lastChipIds) RemoveOwnedChip(old);
    _lastChipIds = std::move(ids);
    _lastDrawCount = static_cast<int32_t>(entries.size());
    // Only the reroll limit is used up; a reroll takes no currency and leaves pity and the open
    // counts alone.
    ++_rerollUsedForLast;
    co_await SaveAsync();
    ChipsChanged();
    co_return entries;
}

// ---- pity ----

int32_t* VanguardChipGachaService::PityCounter(EVanguardChestType chest) {
    // Reads the save unchecked, so call it only once a save is known to be there. Other chest
    // types give null.
    if (chest == EVanguardChestType::Standard) return &_save->vanguardStandardChestCount;
    if (chest == EVanguardChestType::Special) return &_save->vanguardSpecialChestCount;
    return nullptr;
}

int32_t VanguardChipGachaService::GetPityCount(EVanguardChestType chest) const {
    if (!_save) return 0;
    return chest == EVanguardChestType::Standard ? _save->vanguardStandardChestCount
                                                 : _save->vanguardSpecialChestCount;
}

bool VanguardChipGachaService::IsPityReady(EVanguardChestType chest) const {
    return _save && GetPityCount(chest) >= PityThreshold;
}

const VanguardChipDropDataSO* VanguardChipGachaService::GetChestDropData(EVanguardChestType chest) const {
    return VanguardChipDropTable::GetChest(std::string(ChestIdOf(chest)));
}

int32_t VanguardChipGachaService::GetPityGroupId(EVanguardChestType chest) const {
    const VanguardChipDropDataSO* row = GetChestDropData(chest);
    // A missing row gives 0, which the pity methods treat as having no group to choose from.
    return row ? row->pityGroupId : 0;
}

Entries VanguardChipGachaService::GetPitySelectableEntries(EVanguardChestType chest) const {
    const int32_t group = GetPityGroupId(chest);
    if (group <= 0) return {};
    Entries entries =
        VanguardChipPoolTable::FilterBannedUnitChips(VanguardChipSelectionTable::GetEntries(group));
    // Owned chips are taken out, since ClaimPityAsync refuses them; offer the player this list and
    // not the whole group.
    std::erase_if(entries, [this](const VanguardChipPoolEntry* entry) { return IsChipOwned(entry->chipId); });
    return entries;
}

bool VanguardChipGachaService::IsPityClaimable(EVanguardChestType chest) const {
    // A full counter is not enough: once each selectable chip is owned there is nothing to choose,
    // and the count is kept.
    return IsPityReady(chest) && !GetPitySelectableEntries(chest).empty();
}

std::string VanguardChipGachaService::GetPityTitleKey(EVanguardChestType chest) {
    return chest == EVanguardChestType::Special ? "vanguard_pity_select_special_title"
                                                : "vanguard_pity_select_standard_title";
}

engine::Task<bool> VanguardChipGachaService::ClaimPityAsync(EVanguardChestType chest,
                                                            std::string chosenChipId) {
    const int32_t group = GetPityGroupId(chest);
    // The choice comes from outside, so the counter, the group and the ownership are checked again
    // before anything changes.
    if (!_save || !IsPityReady(chest) || chosenChipId.empty() || group <= 0 ||
        !VanguardChipSelectionTable::Contains(group, chosenChipId) || IsChipOwned(chosenChipId))
        co_return false;
    AddOwnedChip(chosenChipId);
    // The Special counter answers for any chest but the Standard one, as its reading does.
    int32_t& pity = chest == EVanguardChestType::Standard ? _save->vanguardStandardChestCount
                                                          : _save->vanguardSpecialChestCount;
    // Subtracted rather than set to 0, so openings beyond the threshold carry over: 3 above it
    // leaves 3.
    pity -= PityThreshold;
    co_await SaveAsync();
    ChipsChanged();
    co_return true;
}

// ---- chips of choice ----

engine::Task<bool> VanguardChipGachaService::GrantSelectedChipAsync(int32_t groupId, std::string chipId) {
    // Unlike a pity claim, this accepts a chip that is already owned and adds another copy.
    if (!_save || groupId <= 0 || chipId.empty() || !VanguardChipSelectionTable::Contains(groupId, chipId))
        co_return false;
    AddOwnedChip(chipId);
    co_await SaveAsync();
    ChipsChanged();
    co_return true;
}

const std::vector<std::string>* VanguardChipGachaService::GetPendingChipSelection(
    const std::string& passTypeId, int32_t level, int32_t trackIndex) const {
    if (!_save) return nullptr;
    const auto& records = _save->vanguardPendingChipSelections;
    const auto found = FindPending(records, passTypeId, level, trackIndex);
    // Null means no such choice is pending. Otherwise the pointer leads into the save and holds
    // only until the pending records are next added to or erased.
    return found == records.end() ? nullptr : &found->chipIds;
}

engine::Task<> VanguardChipGachaService::SetPendingChipSelectionAsync(std::string passTypeId, int32_t level,
                                                                      int32_t trackIndex,
                                                                      std::vector<std::string> chipIds) {
    if (!_save) co_return;
    auto& records = _save->vanguardPendingChipSelections;
    auto found = FindPending(records, passTypeId, level, trackIndex);
    // One record per pass, level and track: a second call for the same reward replaces its chips
    // and adds no further record.
    if (found == records.end()) found = records.insert(records.end(), {passTypeId, level, trackIndex, {}});
    found->chipIds = std::move(chipIds);
    co_await SaveAsync();
}

engine::Task<> VanguardChipGachaService::ClearPendingChipSelectionAsync(std::string passTypeId, int32_t level,
                                                                        int32_t trackIndex) {
    if (!_save) co_return;
    auto& records = _save->vanguardPendingChipSelections;
    const auto found = FindPending(records, passTypeId, level, trackIndex);
    // Clearing a choice that is not there changes nothing, so the save is spared.
    if (found == records.end()) co_return;
    records.erase(found);
    co_await SaveAsync();
}

// ---- what is left to draw ----

int32_t VanguardChipGachaService::GetRemainingDrawableCount(EChipRarityType rarity) const {
    // Counts the chips of this rarity that remain after the owned ones are handed to the drawable
    // filter.
    return static_cast<int32_t>(
        VanguardChipPoolTable::FilterDrawable(VanguardChipPoolTable::ByRarity(rarity), BuildOwnedExclusion())
            .size());
}

bool VanguardChipGachaService::HasAnyDrawableChip() const {
    // Asks the same filter over all rarities together, so one drawable chip anywhere is enough.
    return !VanguardChipPoolTable::FilterDrawable(VanguardChipPoolTable::All(), BuildOwnedExclusion())
                .empty();
}

}  // namespace cb
