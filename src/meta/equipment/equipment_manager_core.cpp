// The manager's life, the inventory and its stacks, equipping, and the making of new items.
#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/tasks/combinators.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/equipment/equipment_badges.h"
#include "meta/equipment/equipment_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

// Keeps the player's items in two places, the inventory list and the map of worn items by slot,
// and moves them between the two. Start-up loads the data tables and then fills empty slots with
// default items, because a new item takes its attack power and bonus lines from those tables. New
// and reloaded items both pass through NormalizeBonusOptions, which settles lines and effect to
// suit the rarity. Most changes raise an event, and those that save start the save without waiting
// for it. This line registers the class with the manager framework.
const ManagerRegistration<EquipmentManager> kEquipmentManagerRow("EquipmentManager");

constexpr std::string_view kEquipSound = "ChipEquipment";

// Matches by id and skips null entries; the end iterator means no match.
auto FindById(std::vector<EquipmentManager::EquipmentPtr>& list, const std::string& id) {
    return std::find_if(list.begin(), list.end(),
                        [&](const auto& entry) { return entry && entry->equipmentId == id; });
}

// Compares object identity, not ids, so a separate copy of an entry does not count as held.
bool Holds(const std::vector<EquipmentManager::EquipmentPtr>& list, const Equipment* item) {
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == item; });
}

}  // namespace

// Built on the first call and shared from then on, so the returned reference stays valid.
const std::vector<EquipmentType>& EquipmentManager::CachedEquipmentTypes() {
    static const std::vector<EquipmentType> types = [] {
        std::vector<EquipmentType> values;
        for (EquipmentType type : engine::EnumValues<EquipmentType>()) values.push_back(type);
        return values;
    }();
    return types;
}

// Starts with a default random source, because the line rolls use _random without a null check.
EquipmentManager::EquipmentManager() : _random(std::make_shared<EquipmentRandomSource>()) {}

engine::Task<> EquipmentManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _resourceManager = Managers::Find<ResourceManager>();
    std::vector<engine::Task<>> loads;
    loads.push_back(LoadTierDataAsync());
    loads.push_back(LoadBonusValueDataAsync());
    loads.push_back(LoadBonusWeightDataAsync());
    loads.push_back(LoadEquipmentUpgradeDataAsync());
    loads.push_back(LoadEquipmentTypeDisplayDataAsync());
    loads.push_back(LoadEquipmentDisassembleDataAsync());
    loads.push_back(LoadEquipmentPromotionDisassembleDataAsync());
    loads.push_back(LoadEquipmentChangeDataAsync());
    loads.push_back(LoadRefinementSystemDataAsync());
    // The loads are awaited as a group, so none of them may count on another having finished.
    co_await engine::WhenAll(std::move(loads));
    // Must follow the loads: without its tier row, a default item would keep the attack power it
    // was constructed with.
    InitializeDefaultEquipment();
}

void EquipmentManager::Cleanup() {
    OnEquipmentEquipped.Clear();
    OnEquipmentEnhanced.Clear();
    OnInventoryChanged.Clear();
    OnEquipmentRefined.Clear();
    _equippedItems.clear();
    _inventory.clear();
    _tierDataCache.clear();
    _availableTiers.clear();
    _bonusValueDataCache.clear();
    _bonusWeightCache.Clear();
    _bonusKoreanNameCache.clear();
    _equipmentTypeDisplayNameCache.clear();
    _equipmentUpgradeCache.clear();
    _equipmentDisaasembleDataCache.clear();
    _equipmentPromotionDisassembleDataCache.clear();
    _equipmentRefineDataCache.clear();
    _resourceManager = {};
    // Bumped once the tables are empty, so that a version number noted earlier no longer matches.
    _battleTablesVersion.Bump();
    BaseManager::Cleanup();
}

void EquipmentManager::SetRandomSource(std::shared_ptr<EquipmentRandomSource> random) {
    // Passing null restores the default source, which keeps _random non-null.
    _random = random ? std::move(random) : std::make_shared<EquipmentRandomSource>();
}
EquipmentManager::EquipmentPtr EquipmentManager::GetEquippedItem(EquipmentType type) const {
    // Looks up with find so that asking about an empty slot adds no entry to the map.
    auto found = _equippedItems.find(type);
    return found == _equippedItems.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------- inventory

void EquipmentManager::AddToInventory(EquipmentPtr equipment, bool autoSave) {
    if (!equipment) return;
    auto stack = std::find_if(_inventory.begin(), _inventory.end(), [&](const auto& entry) {
        return entry && entry->CanStackWith(equipment.get());
    });
    // One call adds one unit. When a stack takes it, the passed object does not enter the
    // inventory, so the caller's pointer is not the entry that now holds the item.
    if (stack != _inventory.end())
        (*stack)->quantity += 1;
    else
        _inventory.push_back(std::move(equipment));
    OnInventoryChanged.Emit();
    if (autoSave) SaveWithoutWaiting();
}

// Finds the entry by id, so the caller may pass a different object with the same id. False means
// that nothing changed, and then there is neither an event nor a save. The two flags let a caller
// that makes further changes announce and save them once itself.
bool EquipmentManager::RemoveFromInventory(const EquipmentPtr& equipment, int32_t quantity, bool isInvoke,
                                           bool isAutoSave) {
    if (quantity < 1 || !equipment) return false;
    auto entry = FindById(_inventory, equipment->equipmentId);
    if (entry == _inventory.end()) return false;
    // Taking 3 from a stack of 5 leaves 2; taking 5 or more removes the entry, so the quantity
    // never drops to zero here.
    if (quantity < (*entry)->quantity)
        (*entry)->quantity -= quantity;
    else
        _inventory.erase(entry);
    if (isInvoke) OnInventoryChanged.Emit();
    if (isAutoSave) SaveWithoutWaiting();
    return true;
}

// Removes whole entries whatever their quantity, with one event and one save for the batch. The
// argument must not be the inventory vector itself, since that is erased from while the argument
// is being walked.
bool EquipmentManager::RemoveFromInventory(const std::vector<EquipmentPtr>& equipments) {
    bool removed = false;
    for (const EquipmentPtr& item : equipments) {
        if (!item) continue;
        auto entry = FindById(_inventory, item->equipmentId);
        if (entry == _inventory.end()) continue;
        _inventory.erase(entry);
        removed = true;
    }
    if (!removed) return false;
    OnInventoryChanged.Emit();
    SaveWithoutWaiting();
    return true;
}

// Only inventory entries are split or merged: doing it to a worn item made a free copy each time.
EquipmentManager::EquipmentPtr EquipmentManager::SplitFromStack(const EquipmentPtr& source) {
    if (!source) return nullptr;
    // A single item, or one outside the inventory, is returned as it is, so the caller can go on
    // with the result in either case.
    if (source->quantity <= 1 || !Holds(_inventory, source.get())) return source;
    // A stack of 4 becomes 3, and the clone joins the list as an entry of 1, leaving the owned
    // total unchanged. The clone is pushed directly, because AddToInventory could merge it
    // straight back.
    source->quantity -= 1;
    EquipmentPtr copy = source->Clone();
    copy->quantity = 1;
    _inventory.push_back(copy);
    // Announces the change but does not save; that is left to the caller.
    OnInventoryChanged.Emit();
    return copy;
}

// Returns the entry that holds the item afterwards. The caller must use that result, because after
// a merge the passed object is no longer in the inventory.
EquipmentManager::EquipmentPtr EquipmentManager::TryMergeIntoStack(const EquipmentPtr& equipment) {
    if (!equipment) return nullptr;
    if (!Holds(_inventory, equipment.get())) return equipment;
    // The item itself is excluded from the search, or it could match itself, double its own count
    // and then be erased.
    auto stack = std::find_if(_inventory.begin(), _inventory.end(), [&](const auto& entry) {
        return entry && entry != equipment && entry->CanStackWith(equipment.get());
    });
    if (stack == _inventory.end()) return equipment;
    // The pointer is copied out before the erase, which can invalidate the iterator.
    EquipmentPtr target = *stack;
    // The whole quantity moves across: 3 and 2 become one stack of 5.
    target->quantity += equipment->quantity;
    _inventory.erase(std::find(_inventory.begin(), _inventory.end(), equipment));
    OnInventoryChanged.Emit();
    return target;
}

// ---------------------------------------------------------------- equipping

// The worn copy is a record of its own with quantity 1: sharing the stack's object made taking it
// off, or applying a preset, put the whole stack's count back.
bool EquipmentManager::EquipItem(const EquipmentPtr& equipment) {
    if (!equipment) return false;
    const EquipmentType slot = equipment->equipmentType;
    // The old item goes back first, without a save of its own; a placeholder is simply replaced.
    // If the old item stacks onto a single entry of the new one, that entry now counts 2, which is
    // why the quantity is checked only after this step.
    if (EquipmentPtr worn = GetEquippedItem(slot); worn && !worn->IsPlaceholder())
        AddToInventory(worn, false);
    AudioUtils::PlaySFX(std::string(kEquipSound), 1).Forget();
    EquipmentPtr wornCopy = equipment;
    // Cloning is needed only when units stay behind in the stack. A single entry moves over as the
    // same object.
    if (equipment->quantity > 1 && Holds(_inventory, equipment.get())) {
        wornCopy = equipment->Clone();
        wornCopy->quantity = 1;
    }
    wornCopy->quantity = 1;
    _equippedItems[slot] = wornCopy;
    // Takes one unit from the stack, or drops the single entry while the slot keeps the object
    // alive. The result is ignored, so an item that was never in the inventory can be worn too.
    // Event and save are switched off because both follow below.
    RemoveFromInventory(equipment, 1, false, false);
    OnEquipmentEquipped.Emit(slot, wornCopy);
    SaveWithoutWaiting();
    return true;
}

// ---------------------------------------------------------------- creation

EquipmentManager::EquipmentPtr EquipmentManager::CreateEquipment(EquipmentRarity rarity, EquipmentType type,
                                                                 EquipmentTier tier) {
    auto item = std::make_shared<Equipment>(rarity, type, tier, EquipmentBonusType::None);
    // Without a row for the tier, the item keeps the attack power its constructor gave it.
    if (const EquipmentTierColumns* row = TierRow(tier))
        item->attackPower = GetStatValueByRarity(*row, rarity);
    item->iconPath = ResourceUtility::GetEquipmentIconPath(type);
    item->rarityFramePath = ResourceUtility::GetEquipmentRarityFramePath(rarity);
    NormalizeBonusOptions(item.get());
    return item;
}

// Brings lines and effect into step with the item's rarity. True means that something changed, so
// a caller can tell whether the item needs saving.
bool EquipmentManager::NormalizeBonusOptions(Equipment* equipment) {
    if (!equipment) return false;
    const int32_t slotCount = GetBonusSlotCount(equipment->rarity);
    if (slotCount < 1) {
        // Noted before the clearing, since afterwards there would be nothing left to tell.
        const bool had = !equipment->bonusOptions.empty() || equipment->equipmentEffect.has_value();
        equipment->bonusOptions.clear();
        equipment->equipmentEffect.reset();
        return had;
    }
    // Lines come before the effect, because an effect roll depends on how many lines are at the
    // maximum.
    const bool filled = FillBonusLines(*equipment, slotCount);
    // The settling stands on the left so that it runs even when lines were filled; the other way
    // round, || would skip it.
    return SettleEquipmentEffect(*equipment) || filled;
}

// Lines drawn at the tier's starting rates of the maximum, until the rarity's slots are full.
bool EquipmentManager::FillBonusLines(Equipment& equipment, int32_t slotCount) {
    const float maxValue = GetBonusMaxValue(equipment.tier, equipment.rarity);
    const auto [minRate, maxRate] = GetInitialRate(equipment.tier);
    bool changed = false;
    // Only missing lines are added. Existing ones keep their values, and lines beyond the slot
    // count are not trimmed.
    while (static_cast<int32_t>(equipment.bonusOptions.size()) < slotCount) {
        const EquipmentBonusType stat = GetRandomBonusType();
        // With a maximum of 200 and rates of 0.1 and 0.3, a new line lands between 20 and 60. The
        // draw is not told which stats the item already has.
        equipment.bonusOptions.push_back({stat, maxValue * _random->Range(minRate, maxRate)});
        changed = true;
    }
    return changed;
}

// A rarity with an effect keeps its effect, its id found where it has none, or rolls one; any other
// loses it. True when the effect changed.
bool EquipmentManager::SettleEquipmentEffect(Equipment& equipment) {
    std::optional<EquipmentEffectInstance>& effect = equipment.equipmentEffect;
    if (!HasEquipmentEffect(equipment.rarity)) {
        if (!effect) return false;
        effect.reset();
        return true;
    }
    // An effect whose type is None counts as missing and goes on to the roll.
    if (effect && effect->effectType != EEquipmentEffectType::None) {
        if (effect->id >= 1) return false;
        const int32_t id = ResolveEffectIdForType(effect->effectType);
        // When no id is found the effect stays as it was, and the next normalization tries again.
        if (id <= 0) return false;
        effect->id = id;
        return true;
    }
    const EquipmentEffectDataData* rolled =
        RollRandomEffect(ComputeMaxedBonusCount(&equipment), EEquipmentEffectType::None);
    // A roll that yields nothing leaves the item unchanged, so this too is retried next time.
    if (!rolled || rolled->effectType == EEquipmentEffectType::None) return false;
    effect = EquipmentEffectInstance{rolled->id, rolled->effectType};
    return true;
}

namespace {
// Equal within a millionth of the larger magnitude, or within a few of the smallest steps near 0.
bool NearlyEqual(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    // Around 1000 the tolerance is about 0.001, so 1000 and 1000.01 differ. The floor matters for
    // two zeros: the comparison below is strict, and a tolerance of 0 would call them different.
    const float tolerance = std::max(scale * 1e-6f, std::numeric_limits<float>::denorm_min() * 8);
    return std::abs(a - b) < tolerance;
}
}  // namespace

// The tier table overrides the item's stored attack power, while existing bonus lines are kept.
// With no row for the tier, only lines and effect are settled.
bool EquipmentManager::SyncEquipmentStatsFromSO(Equipment* equipment) {
    if (!equipment) return false;
    if (const EquipmentTierColumns* row = TierRow(equipment->tier)) {
        const float value = GetStatValueByRarity(*row, equipment->rarity);
        if (!NearlyEqual(value, equipment->attackPower)) {
            equipment->attackPower = value;
            // The result can be dropped, as the new attack power already counts as a change.
            NormalizeBonusOptions(equipment);
            return true;
        }
    }
    return NormalizeBonusOptions(equipment);
}

void EquipmentManager::InitializeDefaultEquipment() {
    if (!_useDefaultEquipment) return;
    // Only empty slots are filled, so running this again leaves worn items alone. It raises no
    // event and does not save.
    for (EquipmentType slot : CachedEquipmentTypes())
        if (!GetEquippedItem(slot))
            _equippedItems[slot] = CreateEquipment(EquipmentRarity::Common, slot, EquipmentTier::Tier0);
}

// ---------------------------------------------------------------- queries

bool EquipmentManager::HasBetterEquipmentInInventory(EquipmentType type) const {
    EquipmentPtr worn = GetEquippedItem(type);
    if (!worn) return false;
    // Only base attack power is compared: bonus lines, effects and slot enhancement play no part,
    // and a tie is not better. An empty slot has already answered false above.
    return std::any_of(_inventory.begin(), _inventory.end(), [&](const auto& entry) {
        return entry && entry->equipmentType == type && entry->attackPower > worn->attackPower;
    });
}

// Applies the same rule as HasBetterEquipmentInInventory to a single item.
bool EquipmentManager::IsBetterThanEquipped(const Equipment* equipment) const {
    if (!equipment) return false;
    EquipmentPtr worn = GetEquippedItem(equipment->equipmentType);
    return worn && equipment->attackPower > worn->attackPower;
}

int32_t EquipmentManager::CountOwnedItems() const {
    int64_t count = 0;
    // An entry with a quantity below 1 still counts as one. Entries of 3 and 0 plus one worn item
    // that is not a placeholder give 5.
    for (const auto& entry : _inventory)
        if (entry) count += std::max(entry->quantity, 1);
    for (const auto& [slot, item] : _equippedItems)
        if (item && !item->IsPlaceholder()) ++count;
    // Summed in 64 bits and capped, so huge stacks cannot wrap into a negative count.
    return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

// ---------------------------------------------------------------- saving helpers

void EquipmentManager::SaveWithoutWaiting() { SaveEquipmentDataAsync().Forget(); }

void EquipmentManager::StartRedDotCheck() const {
    auto badges = Managers::Find<RedDotManager>();
    // Does nothing until the badge manager exists and is initialized.
    if (!badges || !badges->IsInitialized()) return;
    if (auto* gear = FeatureBadges::In<EquipmentBadges>(badges.Get()))
        gear->CheckEquipmentUpgradeAvailability();
}

// ---------------------------------------------------------------- debug facilities

void EquipmentManager::CreateTestEquipments() {
    using R = EquipmentRarity;
    using T = EquipmentType;
    using E = EquipmentTier;
    const std::tuple<R, T, E> kItems[] = {
        {R::Common, T::Helmet, E::Tier1},   {R::Uncommon, T::Weapon, E::Tier2},
        {R::Rare, T::Armor, E::Tier3},      {R::Epic, T::Shield, E::Tier4},
        {R::Epic, T::Boots, E::Tier3},      {R::Legendary, T::EnergyCore, E::Tier5},
        {R::Legendary, T::Weapon, E::Tier4}};
    for (const auto& [rarity, type, tier] : kItems) AddToInventory(CreateEquipment(rarity, type, tier), true);
}

void EquipmentManager::RemoveTestEquipments() {
    // Works on a copy, because each removal changes the inventory. It takes one unit from each
    // entry, whatever created it, so a stack of 5 keeps 4.
    std::vector<EquipmentPtr> entries = _inventory;
    for (const EquipmentPtr& entry : entries) RemoveFromInventory(entry, 1, true, true);
}

std::string EquipmentManager::LogEquipmentState(EquipmentType type, const std::string& label) const {
    EquipmentPtr item = GetEquippedItem(type);
    if (!item) return engine::Compose("[{0}] {1}: none", label, type);
    const float maximum = GetBonusMaxValue(item->tier, item->rarity);
    std::string report =
        engine::Compose("[{0}] {1}: {2} {3}, max {4:F1}", label, type, item->rarity, item->tier, maximum);
    // A line is marked once it reaches the maximum; the check for a positive maximum keeps lines
    // unmarked when the tier and rarity have none.
    for (size_t i = 0; i < item->bonusOptions.size(); ++i) {
        const EquipmentBonusOption& option = item->bonusOptions[i];
        report += engine::Compose("\n  line {0}: {1} {2:F1}{3}", i, option.statType, option.value,
                                  maximum > 0 && option.value >= maximum ? " (완성)" : "");
    }
    if (item->equipmentEffect)
        report += engine::Compose("\n  effect {0} at {1} stars", item->equipmentEffect->effectType,
                                  ComputeMaxedBonusCount(item.get()));
    report += engine::Compose("\n  reforge spent {0}", item->accumulatedRefineCost);
    return report;
}

}  // namespace cb
