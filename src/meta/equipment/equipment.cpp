/*
 * Implements the item record, the enhancement levels of the slots and the lookups from enum values
 * to name keys. An item's bonus lines sit in a vector that grows on write and reads as None or 0
 * past its end. Figures that come from tables, such as upgrade costs, attack bonuses and the maxed
 * line count, are asked of the EquipmentManager found at call time, with a fallback when there is
 * none. Enhancement costs are cached per slot: the first cost read fills the cache and LevelUp
 * refreshes it.
 */
#include "meta/equipment/equipment.h"

#include <algorithm>
#include <array>
#include <random>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/app/random.h"
#include "engine/values/composite_format.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/equipment_random.h"

namespace cb {

namespace {

// Indexed by the numeric value of EquipmentType, so the order here must follow that enum.
constexpr std::string_view kTypeNameKeys[] = {"equipment_type_shield", "equipment_type_helmet",
                                              "equipment_type_armor",  "equipment_type_weapon",
                                              "equipment_type_core",   "equipment_type_boots"};
// Indexed by the numeric value of EquipmentRarity: 0 reads the common key and 6 the transcend key.
constexpr std::string_view kRarityNameKeys[] = {"equipment_rarity_common",    "equipment_rarity_uncommon",
                                                "equipment_rarity_rare",      "equipment_rarity_epic",
                                                "equipment_rarity_legendary", "equipment_rarity_mythic",
                                                "equipment_rarity_transcend"};
// The display name for a rarity or type whose value has no key in the tables above.
constexpr std::string_view kOutsideName = "Default";

// Ids stay unique across launches, so they come from the device's entropy and not from the game's
// seeded source.
std::mt19937_64& IdEngine() {
    // Seeded once, on the first call; later calls continue the same sequence.
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

}  // namespace

// ---------------------------------------------------------------- random source

int32_t EquipmentRandomSource::Below(int32_t bound) {
    // Stops a zero or negative bound before the unsigned cast, where -1 would turn into
    // 4294967295.
    if (bound < 1) return 0;
    return static_cast<int32_t>(engine::Random::Global().Below(static_cast<uint32_t>(bound)));
}
float EquipmentRandomSource::Value() { return engine::Random::Global().Range(0.0f, 1.0f); }
float EquipmentRandomSource::Range(float min, float max) { return engine::Random::Global().Range(min, max); }

// ---------------------------------------------------------------- the item

// 32 hex digits in the usual 8-4-4-4-12 groups, sixteen digits from each draw: a draw apiece
// cost most of what a synthesis list's thousand copies took to make.
std::string Equipment::NewId() {
    static constexpr char kHex[] = "0123456789abcdef";
    // Sixteen digits of four bits use up exactly the 64 bits of one draw, so two draws fill an id.
    constexpr int kDigitsPerDraw = 16, kBitsPerDigit = 4;
    // Where each digit stands, the dashes stepped over: each written straight to its place, a
    // synthesis list's thousand copies spent most of their ids' time deciding where a dash went.
    static constexpr auto kPlaces = [] {
        std::array<uint8_t, 32> places{};
        for (int digit = 0, at = 0; digit < 32; ++digit, ++at) {
            // Each group start skips one more place: digit 7 stands at 7, digit 8 at 9, digit 20
            // at 24 and digit 31 at 35, the last of the 36 characters.
            if (digit == 8 || digit == 12 || digit == 16 || digit == 20) ++at;
            places[digit] = static_cast<uint8_t>(at);
        }
        return places;
    }();
    // Starts as all dashes; places 8, 13, 18 and 23 are never written below and so keep theirs.
    std::string id(36, '-');
    for (int from = 0; from < 32; from += kDigitsPerDraw) {
        uint64_t bits = IdEngine()();
        for (int digit = from; digit < from + kDigitsPerDraw; ++digit, bits >>= kBitsPerDigit)
            id[kPlaces[digit]] = kHex[bits & 0xf];
    }
    return id;
}

Equipment::Equipment() : equipmentId(NewId()) {}

Equipment::Equipment(EquipmentRarity rarity_, EquipmentType type, EquipmentTier tier_,
                     EquipmentBonusType bonusType)
    : equipmentId(NewId()), rarity(rarity_), equipmentType(type), tier(tier_) {
    // With None this adds nothing, because the line list is still empty here.
    SetOptionStat(0, bonusType);
}

void Equipment::SetLocked(bool locked) {
    if (_isLocked == locked) return;
    // Stored before the signal goes out, so a listener that reads IsLocked sees the new state.
    _isLocked = locked;
    OnLockStateChanged.Emit(locked);
}

EquipmentBonusType Equipment::GetOptionStat(int32_t index) const {
    // The negative test has to come first: cast to size_t, a negative index would become a huge
    // one.
    if (index < 0 || static_cast<size_t>(index) >= bonusOptions.size()) return EquipmentBonusType::None;
    return bonusOptions[static_cast<size_t>(index)].statType;
}

float Equipment::GetOptionValue(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= bonusOptions.size()) return 0;
    return bonusOptions[static_cast<size_t>(index)].value;
}

// Grows the list up to `index` with empty lines: index 2 on an empty item makes three lines, each
// None with value 0. It never shortens the list.
void Equipment::EnsureOption(int32_t index) {
    if (index < 0) return;
    while (bonusOptions.size() <= static_cast<size_t>(index)) bonusOptions.push_back({});
}

void Equipment::SetOptionStat(int32_t index, EquipmentBonusType stat) {
    if (index < 0) return;
    // Clearing a line that does not exist must not create it. An existing line set to None stays
    // in the list and keeps its value.
    if (stat == EquipmentBonusType::None && static_cast<size_t>(index) >= bonusOptions.size()) return;
    EnsureOption(index);
    bonusOptions[static_cast<size_t>(index)].statType = stat;
}

void Equipment::SetOptionValue(int32_t index, float value) {
    if (index < 0) return;
    // Unlike the stat setter, this creates a missing line even for a value of 0; such a line has
    // no stat until SetOptionStat gives it one.
    EnsureOption(index);
    bonusOptions[static_cast<size_t>(index)].value = value;
}

float Equipment::GetTotalBonusValue() const {
    return GetOptionStat(0) != EquipmentBonusType::None ? GetOptionValue(0) : 0;
}

int32_t Equipment::GetEffectiveBonusOptionCount() const {
    // Counts typed lines only, so the result can be lower than bonusOptions.size() when there are
    // empty lines.
    return static_cast<int32_t>(
        std::count_if(bonusOptions.begin(), bonusOptions.end(),
                      [](const auto& option) { return option.statType != EquipmentBonusType::None; }));
}

int32_t Equipment::GetMaxedBonusCount() const {
    auto manager = Managers::Find<EquipmentManager>();
    return manager ? manager->ComputeMaxedBonusCount(this) : 0;
}

bool Equipment::CanStackWith(const Equipment* other) const {
    // Testing this item's rarity is enough, since the comparison below requires the other's to be
    // equal.
    if (!other || rarity > EquipmentRarity::Rare) return false;
    return rarity == other->rarity && equipmentType == other->equipmentType && tier == other->tier &&
           _isLocked == other->_isLocked;
}

std::shared_ptr<Equipment> Equipment::Clone() const {
    // The default constructor supplies the new id, and the rest is copied field by field: a field
    // added to Equipment must be added here too, or clones silently keep its default.
    auto copy = std::make_shared<Equipment>();
    copy->rarity = rarity;
    copy->equipmentType = equipmentType;
    copy->tier = tier;
    copy->attackPower = attackPower;
    copy->bonusOptions = bonusOptions;
    copy->equipmentEffect = equipmentEffect;
    copy->iconPath = iconPath;
    copy->rarityFramePath = rarityFramePath;
    copy->quantity = quantity;
    copy->accumulatedRefineCost = accumulatedRefineCost;
    copy->accumulatedPromotionStone = accumulatedPromotionStone;
    // Written directly and not through SetLocked: a copy just made has no listeners to tell.
    copy->_isLocked = _isLocked;
    return copy;
}

std::string Equipment::GetRarityDisplayName() const {
    std::string_view key = EquipmentTypeExtensions::RarityNameKey(rarity);
    return key.empty() ? std::string(kOutsideName) : LocalizationManager::GetLocalizedText(key);
}

std::string Equipment::GetTypeDisplayName() const {
    std::string_view key = EquipmentTypeExtensions::NameKey(equipmentType);
    return key.empty() ? std::string(kOutsideName) : LocalizationManager::GetLocalizedText(key);
}

std::string Equipment::equipmentName() const { return GetRarityDisplayName() + "-" + GetTypeDisplayName(); }

namespace {
std::string BonusName(EquipmentBonusType stat) {
    // The manager's name wins when it is not empty; otherwise the enumerator's own name is shown.
    if (auto manager = Managers::Find<EquipmentManager>())
        if (std::string name = manager->GetEquipmentBonusTypeName(stat); !name.empty()) return name;
    return std::string(engine::EnumName(stat));
}
}  // namespace

std::string Equipment::GetBonusTypeDisplayName() const { return BonusName(bonusType()); }
std::string Equipment::GetSecondaryBonusTypeDisplayName() const { return BonusName(secondaryBonusType()); }

// ---------------------------------------------------------------- slot enhancement

EquipmentEnhancement::EquipmentEnhancement(EquipmentType type, int32_t level)
    : equipmentType(type), enhancementLevel(std::clamp(level, 0, kConstructedMaxLevel)) {}

bool EquipmentEnhancement::LevelUp(int32_t maxLevel) {
    // At or above the cap nothing changes. With maxLevel 10, level 9 rises to 10 and returns true,
    // and the next call returns false.
    if (enhancementLevel >= maxLevel) return false;
    ++enhancementLevel;
    // The cached amounts belong to the level just left, so they are read again for the new one.
    UpdateCost();
    return true;
}

namespace {
// The upgrade row for a level, or null without a manager; callers must test the result.
const EquipmentUpgradeDataSO* UpgradeRow(int32_t level) {
    auto manager = Managers::Find<EquipmentManager>();
    return manager ? manager->GetEquipmentUpgradeData(level) : nullptr;
}
}  // namespace

void EquipmentEnhancement::UpdateCost() {
    const EquipmentUpgradeDataSO* row = UpgradeRow(enhancementLevel);
    if (!row) return;
    enhancementCost[ECurrencyType::Gold] = row->goldCost;
    enhancementCost[CurrencyUtils::MapEquipmentToCurrency(equipmentType)] = row->kitCost;
}

// Returns the cached amount if there is one, otherwise reads the current level's row. `gold` picks
// the row's column and must agree with `currency`. UpdateCost stores both amounts, so a first gold
// query also answers the next kit query from the cache. Without a row the answer is 0 and nothing
// is cached, so the next call tries again.
int32_t EquipmentEnhancement::CachedOrRowCost(ECurrencyType currency, bool gold) {
    if (const int32_t* cached = enhancementCost.Find(currency)) return *cached;
    const EquipmentUpgradeDataSO* row = UpgradeRow(enhancementLevel);
    if (!row) return 0;
    UpdateCost();
    return gold ? row->goldCost : row->kitCost;
}

int32_t EquipmentEnhancement::GetGoldCost() { return CachedOrRowCost(ECurrencyType::Gold, true); }
int32_t EquipmentEnhancement::GetKitCost() {
    // The kit currency depends on the slot, so it is also the key under which the amount is
    // cached.
    return CachedOrRowCost(CurrencyUtils::MapEquipmentToCurrency(equipmentType), false);
}

float EquipmentEnhancement::GetEnhancementAttackBonus() const {
    return EquipmentEnhancementData::GetEnhancementAttackBonusOfLevel(enhancementLevel);
}

EquipmentEnhancementData::EquipmentEnhancementData() {
    for (EquipmentType type : EquipmentManager::CachedEquipmentTypes()) enhancements.emplace_back(type, 0);
}

EquipmentEnhancement& EquipmentEnhancementData::GetEnhancement(EquipmentType type) {
    for (EquipmentEnhancement& entry : enhancements)
        if (entry.equipmentType == type) return entry;
    // Adding an entry can move the vector's storage, so references returned earlier must not be
    // kept across a call that may add one.
    enhancements.emplace_back(type, 0);
    return enhancements.back();
}

float EquipmentEnhancementData::GetEnhancementAttackBonusOfLevel(int32_t level) {
    const EquipmentUpgradeDataSO* row = UpgradeRow(level);
    return row ? static_cast<float>(row->attackValue) : 0;
}

void EquipmentEnhancementData::SetEnhancementLevel(EquipmentType type, int32_t level) {
    // Creates the slot's entry if needed, then clamps: -5 is stored as 0 and 250 as 100.
    GetEnhancement(type).enhancementLevel = std::clamp(level, 0, kMaxStoredLevel);
}

// ---------------------------------------------------------------- names

std::string_view EquipmentTypeExtensions::NameKey(EquipmentType type) {
    const auto index = static_cast<int32_t>(type);
    // An empty key tells callers the value lies outside the table; each caller picks its own
    // fallback.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kTypeNameKeys))) return {};
    return kTypeNameKeys[index];
}

std::string_view EquipmentTypeExtensions::RarityNameKey(EquipmentRarity rarity) {
    const auto index = static_cast<int32_t>(rarity);
    if (index < 0 || index >= static_cast<int32_t>(std::size(kRarityNameKeys))) return {};
    return kRarityNameKeys[index];
}

std::string EquipmentTypeExtensions::GetEquipmentTypeName(EquipmentType type) {
    std::string_view key = NameKey(type);
    if (key.empty()) return std::to_string(static_cast<int32_t>(type));
    return LocalizationManager::GetLocalizedText(key);
}

}  // namespace cb
