// Reward tokens into concrete items: random unit and equipment kits, skin boxes, relic boxes, and
// the items that the server grants by name (mail, coupons).
#include <algorithm>
#include <optional>

#include "core/data/balance_value_manager.h"
#include "core/features/box_drop_rates.h"
#include "core/features/content_gate.h"
#include "core/features/reward_makers.h"
#include "core/time/server_time_manager.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/object/type_name.h"
#include "engine/values/invariant_text.h"
#include "engine/values/numeric.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/currency/made_items.h"
#include "server/server_manager.h"
#include "services/analytics/analytics_event_logger.h"

namespace cb {

namespace {

using C = ECurrencyType;
using CurrencyMap = CurrencyManager::CurrencyMap;

// Ties a kit currency to the unit whose unlock state decides whether the kit can be drawn.
struct UnitKit {
    C kit;
    EUnitType unit;
};

// The kit currency of each unit, in draw order. The hero's kit is never drawn: it is bought and
// earned, not rolled.
constexpr UnitKit kUnitKits[] = {
    {C::ArchonKit, EUnitType::Archon},     {C::CarrierKit, EUnitType::Carrier},
    {C::DragoonKit, EUnitType::Dragoon},   {C::DrFrostKit, EUnitType::DrFrost},
    {C::MarauderKit, EUnitType::Marauder}, {C::TemplerKit, EUnitType::Templer},
    {C::TurretKit, EUnitType::Turret},     {C::VesselKit, EUnitType::Vessel},
    {C::MarineKit, EUnitType::Marine},     {C::NinjaKit, EUnitType::Ninja},
    {C::ThorKit, EUnitType::Thor},         {C::AirManKit, EUnitType::AirMan},
};
// Drawn when the content gate opens none of the units.
constexpr C kFallbackKits[] = {C::TurretKit, C::ArchonKit, C::MarauderKit};
// Not tied to the content gate: each of the six has the same chance on every draw.
constexpr C kEquipmentKits[] = {C::ArmorKit,  C::CoreKit,  C::HelmetKit,
                                C::ShieldKit, C::ShoesKit, C::WeaponKit};

// The result is used directly as an index or as a position in a weight total, so `bound` has to be
// at least 1. Bounds are cast to 32 bits here, which is why the weighted draws cap their 64-bit
// totals first.
uint32_t DrawBelow(size_t bound) { return engine::Random::Global().Below(static_cast<uint32_t>(bound)); }

// Takes vectors and plain arrays alike through std::size. Every entry has the same chance, and
// nothing is removed, so repeated calls can return the same entry. The list must not be empty.
template <typename List>
C DrawFrom(const List& list) {
    return list[DrawBelow(std::size(list))];
}

}  // namespace

// The marine row stays in the table but is filtered out here, whatever the gate says. The order of
// the result follows the table.
std::vector<C> CurrencyManager::GetUnlockedUnitKits() const {
    // Only the kits of units that the content gate has opened are drawn.
    std::vector<C> kits;
    if (auto gate = Managers::FindAs<ContentGate>())
        for (const UnitKit& row : kUnitKits)
            if (row.unit != EUnitType::Marine &&
                gate->IsContentUnlocked(ContentGate::GetContentTypeFromUnit(row.unit)))
                kits.push_back(row.kit);
    // Also covers the case where no content gate is registered, so callers get at least three kits
    // to draw from in either case.
    if (kits.empty()) kits.assign(std::begin(kFallbackKits), std::end(kFallbackKits));
    return kits;
}

C CurrencyManager::GetRandomKitType() const {
    std::vector<C> kits = GetUnlockedUnitKits();
    return kits.empty() ? C::None : DrawFrom(kits);
}

// The draws are summed per currency beforehand, so a currency drawn five times is changed once by
// 5, not five times by 1. Saving is left to the caller, which can then store a whole batch with
// one save.
void CurrencyManager::GrantWithoutSave(const CurrencyMap& granted) {
    for (const auto& [type, count] : granted) ModifyCurrency(type, count, false, false);
}

// Each kit is an independent draw: an amount of 3 may end as two of one kit and one of another. An
// amount of 0 or less draws nothing, yet still returns true with an empty map. No save is started
// here.
bool CurrencyManager::HandleRandomKitReward(int32_t amount, CurrencyMap& granted) {
    granted.Clear();
    std::vector<C> kits = GetUnlockedUnitKits();
    if (kits.empty()) return false;
    for (int32_t i = 0; i < amount; ++i) granted[DrawFrom(kits)] += 1;
    GrantWithoutSave(granted);
    return true;
}

// Unlike the plain random kit, the amount is split over two different kits instead of being drawn
// one by one. No save is started here.
bool CurrencyManager::HandleStageRandomKitReward(int32_t amount, CurrencyMap& granted) {
    granted.Clear();
    if (amount < 1) return false;
    std::vector<C> kits = GetUnlockedUnitKits();
    if (kits.empty()) return false;
    // With a single kit there is no second one to find, and the redraw loop below would never end,
    // so the whole amount goes to that kit.
    if (kits.size() == 1) {
        ModifyCurrency(kits.front(), amount, false, false);
        granted[kits.front()] = amount;
        return true;
    }
    C first = DrawFrom(kits);
    // Starting equal to `first` makes the loop run at least once. It ends because two or more kits
    // are left at this point and each kit appears only once in the list.
    C second = first;
    while (second == first) second = DrawFrom(kits);
    // The first kit takes the odd one: 5 splits into 3 and 2, and 1 into 1 and 0. Taking the half
    // away from the amount keeps the sum of both shares exact.
    const int32_t firstShare = amount - amount / 2;
    const int32_t secondShare = amount / 2;
    ModifyCurrency(first, firstShare, false, false);
    ModifyCurrency(second, secondShare, false, false);
    granted[first] = firstShare;
    granted[second] = secondShare;  // recorded even when it is 0
    return true;
}

// Draws like HandleRandomKitReward but starts the save itself, so callers need not. A count below
// 1 returns an empty map and saves nothing.
CurrencyMap CurrencyManager::DistributePatrolRandomKits(int32_t count, EPatrolType patrolType) {
    (void)patrolType;  // normal and fast patrols draw alike
    CurrencyMap granted;
    if (count < 1) return granted;
    std::vector<C> kits = GetUnlockedUnitKits();
    if (kits.empty()) return granted;
    for (int32_t i = 0; i < count; ++i) granted[DrawFrom(kits)] += 1;
    // All changes are made before the save starts, so one save covers the whole patrol.
    GrantWithoutSave(granted);
    StartSave();
    return granted;
}

// The first row for the box wins. The pointer leads into `_tables`, so it must not be kept across
// a reload of the tables; null means the box has no row.
const SkinDropDataSO* CurrencyManager::GetSkinDropData(C box) const {
    for (const SkinDropDataSO& row : _tables.skinDrops)
        if (row.skinboxType == box) return &row;
    return nullptr;
}

// Picks skins by the name of their enum constant, so renaming a constant can add it to this list
// or drop it. Weights are not looked at: a skin with weight 0 is listed too, and one that fills
// two slots is listed twice.
std::vector<C> CurrencyManager::GetMarineSkinDropTypes(C box) const {
    std::vector<C> skins;
    for (const SkinDropDataSO& row : _tables.skinDrops) {
        if (row.skinboxType != box) continue;
        for (const SkinDropSlot& slot : row.slots)
            if (engine::IsDefined(slot.skin) &&
                engine::AsciiLower(engine::EnumName(slot.skin)).starts_with("marine"))
                skins.push_back(slot.skin);
    }
    return skins;
}

// Walks the running sum of weights until it passes the drawn number. With weights 50, 30 and 20
// the total is 100: draws 0 to 49 give the first skin, 50 to 79 the second, 80 to 99 the third.
// Empty slots and slots without a positive weight take no part; if none remain, the result is
// None.
C CurrencyManager::SelectRandomSkinByWeight(const SkinDropDataSO& row) const {
    std::vector<const SkinDropSlot*> candidates;
    // Summed in 64 bits, since several large 32-bit weights could overflow an int32_t.
    int64_t total = 0;
    for (const SkinDropSlot& slot : row.slots)
        if (slot.skin != C::None && slot.weight > 0) {
            candidates.push_back(&slot);
            total += slot.weight;
        }
    if (candidates.empty()) return C::None;
    const int64_t drawn = DrawBelow(static_cast<size_t>(std::min<int64_t>(total, UINT32_MAX)));
    int64_t running = 0;
    for (const SkinDropSlot* slot : candidates) {
        running += slot->weight;
        // The comparison has to be strict. In the 50, 30, 20 example a draw of 50 belongs to the
        // second skin; with >= the first would get 51 chances and the last only 19.
        if (running > drawn) return slot->skin;
    }
    return candidates.back()->skin;
}

// Reads no wallet state, so it can be built without a manager instance. Without a server clock, or
// when the time cannot be formatted, `acquired_at` is sent as an empty string.
AnalyticsEventParams CurrencyManager::SkinBoxOpenEvent(C box, int32_t amount, const CurrencyMap& skins,
                                                       bool success, const std::string& failureReason) {
    std::string acquiredAt;
    if (auto clock = Managers::Find<ServerTimeManager>())
        acquiredAt = clock->NowUnscaled().Format("yyyy-MM-ddTHH:mm:ss").value_or("");
    engine::Json obtained = engine::Json::MakeArray();
    for (const auto& [skin, count] : skins) {
        engine::Json entry = engine::Json::MakeObject();
        entry["skin"] = std::string(engine::EnumName(skin));
        entry["amount"] = count;
        obtained.Push(std::move(entry));
    }
    AnalyticsEventParams event("skinbox_open");
    event.WithParameter("gamer_id", ServerManager::CurrentGamerIdOrEmpty())
        .WithParameter("acquired_at", acquiredAt)
        .WithParameter("skinbox_type", std::string(engine::EnumName(box)))
        .WithParameter("amount", amount)
        .WithParameter("obtained_skins", std::move(obtained))
        .WithParameter("success", success);
    // The parameter is left out altogether when there is no reason, so its presence marks a failed
    // opening.
    if (!failureReason.empty()) event.WithParameter("failure_reason", failureReason);
    event.ServerOnly();
    return event;
}

// Sent to the game server's log only; a log that cannot be built or sent is dropped.
void CurrencyManager::LogSkinBoxOpen(C box, int32_t amount, const CurrencyMap& skins, bool success,
                                     std::string failureReason) const {
    // Errors stop here so that trouble with the log cannot break off the box opening that called
    // it.
    try {
        AnalyticsEventLogger::LogEvent(SkinBoxOpenEvent(box, amount, skins, success, failureReason));
    } catch (const std::exception& error) {
        engine::Log::Warn("skinbox_open not logged: {}", error.what());
    }
}

// True means that the box has a drop row, not that skins came out: a row without usable slots
// gives an empty map and still returns true. Starts its own save once all skins are in the wallet.
bool CurrencyManager::HandleSkinBoxReward(C box, int32_t amount, CurrencyMap& granted) {
    granted.Clear();
    try {
        const SkinDropDataSO* row = GetSkinDropData(box);
        if (!row) {
            LogSkinBoxOpen(box, amount, granted, false, "drop_data_not_found");
            return false;
        }
        for (int32_t i = 0; i < amount; ++i)
            if (C skin = SelectRandomSkinByWeight(*row); skin != C::None) granted[skin] += 1;
        LogSkinBoxOpen(box, amount, granted, true, {});
        GrantWithoutSave(granted);
        StartSave();
        return true;
    } catch (const std::exception& error) {
        // Only the type of the exception goes into the reason, not its message.
        LogSkinBoxOpen(box, amount, granted, false,
                       "exception:" + engine::ShortTypeName(typeid(error).name()));
        return false;
    }
}

// Draws each kit separately and leaves the save to the caller.
bool CurrencyManager::HandleRandomEquipmentKitReward(int32_t amount, CurrencyMap& granted) {
    granted.Clear();
    if (amount < 1) return false;
    for (int32_t i = 0; i < amount; ++i) granted[DrawFrom(kEquipmentKits)] += 1;
    // Has to come before the enhancement check, which is there to react to the new kit amounts.
    GrantWithoutSave(granted);
    // New kits may pay for enhancements that were out of reach.
    if (RewardEquipment* gear = Managers::FindAs<RewardEquipment>()) gear->CheckAvailableEnhancements();
    return true;
}

// The same running sum as for skins, over the rows of one relic box. Negative weights count as 0:
// weights of -3, 5 and 15 total 20, so draws 0 to 4 give the second row and 5 to 19 the third.
// Returns null when no row has a positive weight.
const RelicBoxDataSO* CurrencyManager::SelectRelicBoxEntryByWeight(
    const std::vector<const RelicBoxDataSO*>& entries) const {
    int64_t total = 0;
    for (const RelicBoxDataSO* entry : entries) total += std::max(entry->weight, 0);
    if (total < 1 || entries.empty()) return nullptr;
    const int64_t drawn = DrawBelow(static_cast<size_t>(std::min<int64_t>(total, UINT32_MAX)));
    int64_t running = 0;
    for (const RelicBoxDataSO* entry : entries) {
        if (entry->weight < 1) continue;
        running += entry->weight;
        if (running > drawn) return entry;
    }
    return entries.back();
}

// Opens the boxes one by one and changes the wallet after each, so a currency drawn twice is
// changed twice, while `granted` holds the sum. A box without rows returns false and starts no
// save.
bool CurrencyManager::HandleRelicBoxReward(C box, int32_t count, CurrencyMap& granted) {
    granted.Clear();
    std::vector<const RelicBoxDataSO*> entries;
    for (const RelicBoxDataSO& row : _tables.relicBoxes)
        if (row.boxCurrency == box) entries.push_back(&row);
    if (entries.empty()) return false;
    const RelicPieces* relics = Managers::FindAs<RelicPieces>();
    for (int32_t i = 0; i < count; ++i) {
        const RelicBoxDataSO* entry = SelectRelicBoxEntryByWeight(entries);
        // A box that yields nothing is skipped and the remaining ones are still opened; the same
        // holds for the two `continue` checks below.
        if (!entry) continue;
        C reward = entry->currencyType;
        int32_t amount = entry->amount;
        // A named relic gives its pieces: as many as its unlock takes, for each one the entry names.
        if (entry->relicId >= 1) {
            const std::optional<RelicUnlockPieces> pieces =
                relics ? relics->UnlockPiecesOf(entry->relicId) : std::nullopt;
            if (!pieces) continue;
            // The relic's own piece currency replaces the one in the row. If the row's amount is 2
            // and the relic takes 30 pieces, 60 are granted; without a per-relic count the row's
            // amount is used as it is.
            reward = pieces->currency;
            if (pieces->perRelic) amount = engine::SaturatingMul(entry->amount, *pieces->perRelic);
        }
        if (reward == C::None) continue;
        ModifyCurrency(reward, amount, false, false);
        granted[reward] = engine::SaturatingAdd(granted[reward], amount);
    }
    // One save for all boxes, after the last change.
    StartSave();
    return true;
}

// Handles just the three rarities named below; another type leaves `rarity` empty and returns
// false. Each piece is drawn separately, with equal chances among the minions of that rarity. The
// save is left to the caller.
bool CurrencyManager::HandleRandomMinionPieceReward(C type, int32_t amount, CurrencyMap& granted) {
    granted.Clear();
    if (amount < 1) return false;
    std::optional<EMinionRarity> rarity;
    if (type == C::RandomMinionUncommonPiece) rarity = EMinionRarity::Uncommon;
    if (type == C::RandomMinionRarePiece) rarity = EMinionRarity::Rare;
    if (type == C::RandomMinionEpicPiece) rarity = EMinionRarity::Epic;
    const MinionPieces* minions = Managers::FindAs<MinionPieces>();
    if (!rarity || !minions) return false;
    // Epic pieces may be held back from the newest minions by a balance value.
    std::optional<int32_t> indexLimit;
    if (auto values = Managers::Find<BalanceValueManager>();
        *rarity == EMinionRarity::Epic && values && values->HasData(EPIC_MINION_MAX_INDEX_BALANCE_ID))
        indexLimit = engine::SaturatingCast<int32_t>(values->GetValue(EPIC_MINION_MAX_INDEX_BALANCE_ID));
    std::vector<C> candidates;
    for (const MinionPieceRow& row : minions->MinionPieceRows())
        if (row.rarity == *rarity && (!indexLimit || row.index <= *indexLimit))
            candidates.push_back(row.pieceCurrency);
    if (candidates.empty()) return false;
    for (int32_t i = 0; i < amount; ++i) granted[DrawFrom(candidates)] += 1;
    GrantWithoutSave(granted);
    return true;
}

namespace {

// The chips of the first stage's drop, one for each slot type.
constexpr int32_t kTutorialChipIds[] = {50006, 50108, 50209, 50303, 50403, 50503};
// Inclusive: the tutorial chips are given up to and including this block.
constexpr int32_t kLastTutorialChipBlock = 2;

// `amount` chips of a rarity each, drawn from the rarity's rows; a draw that finds no row makes nothing.
template <class RarityOf>
void MakeChipsOfRarity(RewardChips& chipService, int32_t amount, RarityOf rarityOf,
                       std::vector<std::shared_ptr<Chip>>& chips) {
    // The rarity is asked for anew for every chip, so a random source gives each chip its own
    // roll. Saving is left to the caller.
    for (int32_t i = 0; i < amount; ++i)
        if (std::shared_ptr<Chip> chip = chipService.AddRewardChip(rarityOf()))
            chips.push_back(std::move(chip));
}

}  // namespace

bool CurrencyManager::HandleRandomChipReward(C type, int32_t amount,
                                             std::vector<std::shared_ptr<Chip>>& chips, bool autoSave) {
    chips.clear();
    RewardChips* chipService = Managers::FindAs<RewardChips>();
    if (!chipService) return false;
    try {
        // During the early tutorial blocks one chip from the fixed list is given, whatever the
        // type and amount. This comes before the lookup of the drop rates, which are not needed
        // for it.
        if (const TutorialStage* tutorial = Managers::FindAs<TutorialStage>();
            tutorial && tutorial->GetCurrentBlock() <= kLastTutorialChipBlock) {
            if (std::shared_ptr<Chip> chip =
                    chipService->AddRewardChipById(kTutorialChipIds[DrawBelow(std::size(kTutorialChipIds))]))
                chips.push_back(std::move(chip));
            if (autoSave) chipService->SaveRewardChips();
            return true;
        }
        const BoxDropRates* drops = Managers::FindAs<BoxDropRates>();
        if (!drops) return false;
        // Drop rates are looked up by the name of the currency constant, so renaming the constant
        // means renaming its drop entry as well.
        const std::string dropId(engine::EnumName(type));
        MakeChipsOfRarity(*chipService, amount, [&] { return drops->SelectRandomChipRarity(dropId); }, chips);
        // One save after the whole batch, not one per chip.
        if (autoSave) chipService->SaveRewardChips();
        return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("random chips {}: {}", engine::EnumName(type), error.what());
        return false;
    }
}

// The rarity follows from the currency itself, so neither the drop rates nor the tutorial rule
// plays a part here.
bool CurrencyManager::HandleSpecificRarityChipReward(C type, int32_t amount,
                                                     std::vector<std::shared_ptr<Chip>>& chips,
                                                     bool autoSave) {
    chips.clear();
    RewardChips* chipService = Managers::FindAs<RewardChips>();
    if (!chipService) return false;
    try {
        const auto rarity = static_cast<EChipRarityType>(GetChipRarityFromCurrencyType(type));
        MakeChipsOfRarity(*chipService, amount, [rarity] { return rarity; }, chips);
        if (autoSave) chipService->SaveRewardChips();
        return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("chips of a rarity {}: {}", engine::EnumName(type), error.what());
        return false;
    }
}

// Every piece gets its own rarity roll and its own slot, the slot with equal chances. `autoSave`
// is handed on with each piece, where the chip functions save once at the end.
bool CurrencyManager::HandleRandomEquipmentReward(C type, int32_t amount,
                                                  std::vector<std::shared_ptr<Equipment>>& equipment,
                                                  bool autoSave) {
    equipment.clear();
    // Without the drop tables and the equipment service there is nothing to make the pieces with.
    const BoxDropRates* drops = Managers::FindAs<BoxDropRates>();
    RewardEquipment* gear = Managers::FindAs<RewardEquipment>();
    if (!drops || !gear) return false;
    try {
        const std::string dropId(engine::EnumName(type));
        const auto& slots = gear->RewardSlots();
        for (int32_t i = 0; i < amount; ++i) {
            const EquipmentRarity rarity = drops->SelectRandomEquipmentRarity(dropId);
            const EquipmentTier tier = drops->GetEquipmentTier(dropId);
            const EquipmentType slot = slots[DrawBelow(slots.size())];
            if (std::shared_ptr<Equipment> piece = gear->AddRewardEquipment(rarity, slot, tier, autoSave))
                equipment.push_back(std::move(piece));
        }
        return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("random equipment {}: {}", engine::EnumName(type), error.what());
        return false;
    }
}

// The result tells whether the type was one this function takes care of, not whether the grant
// worked. False means the caller still has to deal with the reward. The output pointers may be
// null: the items are granted all the same, just not reported.
bool CurrencyManager::TryProcessRandomRewardForDisplay(C type, int32_t amount, CurrencyMap* granted,
                                                       std::vector<std::shared_ptr<Chip>>* chips,
                                                       std::vector<std::shared_ptr<Equipment>>* equipment) {
    if (amount < 1) return false;
    const bool byMap = type == C::RandomKit || type == C::RandomEquipmentKit || IsSkinBoxType(type) ||
                       IsRandomMinionPieceType(type);
    const bool byChips = IsRandomChipType(type) || IsSpecificRarityChipType(type);
    const bool byEquipment = IsRandomEquipmentType(type);
    if (IsMembershipDayCurrency(type) || IsBattlePassUnlockCurrency(type)) {
        // These currencies resolve into no items, so the token itself is reported with its amount.
        if (ModifyCurrency(type, amount) && granted) (*granted)[type] = amount;
        return true;
    }
    if (!byMap && !byChips && !byEquipment) return false;
    // Collected in local containers because the Handle functions clear their output first. Adding
    // to the caller's lists afterwards keeps what earlier calls put there.
    CurrencyMap got;
    std::vector<std::shared_ptr<Chip>> madeChips;
    std::vector<std::shared_ptr<Equipment>> madeEquipment;
    // Returns true even when nothing was granted, because the type was recognised and must not be
    // handled a second time as an ordinary currency.
    if (!ModifyCurrency(type, amount, got, madeChips, madeEquipment, false, true)) return true;
    if (byMap && granted)
        for (const auto& [currency, count] : got)
            if (count >= 1) (*granted)[currency] = engine::SaturatingAdd((*granted)[currency], count);
    if (byChips && chips) chips->insert(chips->end(), madeChips.begin(), madeChips.end());
    if (byEquipment && equipment)
        equipment->insert(equipment->end(), madeEquipment.begin(), madeEquipment.end());
    return true;
}

// Keeps the list free of duplicates and drops the oldest ids beyond the limit: with 64 kept, the
// 65th id pushes out the first. An id already present keeps its place and an empty one is ignored.
void CurrencyManager::NoteGrant(const std::string& grantId) {
    if (grantId.empty() || std::find(_grantIds.begin(), _grantIds.end(), grantId) != _grantIds.end()) return;
    _grantIds.push_back(grantId);
    if (_grantIds.size() > kKeptGrantIds)
        _grantIds.erase(_grantIds.begin(), _grantIds.end() - static_cast<std::ptrdiff_t>(kKeptGrantIds));
}

// Grants the whole list first and saves afterwards. Amounts of the same currency are added up, so
// two items worth 3 and 4 of it are reported as 7. An empty list returns early, noting no id and
// starting no save.
CurrencyMap CurrencyManager::ApplyChangedItemRewards(const std::vector<RewardItem>& items,
                                                     std::vector<std::shared_ptr<Chip>>& chips,
                                                     std::vector<std::shared_ptr<Equipment>>& equipment,
                                                     const std::string& grantId) {
    CurrencyMap result;
    chips.clear();
    equipment.clear();
    if (items.empty()) return result;
    for (const RewardItem& item : items) {
        std::optional<C> type = engine::ParseEnum<C>(item.item_id);
        // A number that names no currency would be stored under a key no screen or save knows.
        if (!type || !engine::IsDefined(*type)) continue;
        CurrencyMap got;
        std::vector<std::shared_ptr<Chip>> madeChips;
        std::vector<std::shared_ptr<Equipment>> madeEquipment;
        // Called without auto-save, since a save in the middle could store some of the items
        // without the grant's id. An item that cannot be granted is skipped and the rest go on.
        if (!ModifyCurrency(*type, item.item_count, got, madeChips, madeEquipment, false, false)) continue;
        for (const auto& [currency, count] : got)
            result[currency] = engine::SaturatingAdd(result[currency], count);
        chips.insert(chips.end(), madeChips.begin(), madeChips.end());
        equipment.insert(equipment.end(), madeEquipment.begin(), madeEquipment.end());
    }
    // Has to happen before StartSave, so that the items and the id that proves them go into the
    // same wallet record.
    NoteGrant(grantId);
    SaveMadeItems(chips, equipment);
    // The wallet last: it carries the grant's id, so what the grant made elsewhere is queued
    // before or with it, never after.
    StartSave();
    return result;
}

}  // namespace cb
