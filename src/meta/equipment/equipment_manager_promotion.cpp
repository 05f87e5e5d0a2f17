// Promotion lifts a Legendary or Mythic item of tier 6 or more one rarity up; dismantling destroys
// unlocked items that no other preset holds and pays back a table value and part of what was
// spent on them.
#include <cmath>

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/values/numeric.h"
#include "meta/equipment/equipment_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// Single precision and rounded down, as the refund has always been paid (90 gives 63); at least 1
// of anything spent.
int64_t Refund(int64_t spent, float rate) {
    // Nothing spent pays nothing, so the minimum of 1 below applies just where something was
    // spent.
    if (spent < 1) return 0;
    const float share = std::floor(static_cast<float>(spent) * rate);
    const int64_t refund = engine::SaturatingCast<int64_t>(share);
    return refund == 0 ? 1 : refund;
}

// Totals are summed in 64 bits and narrowed once here. 3,000,000,000 becomes 2,147,483,647, and a
// negative total becomes 0.
int32_t ClampToInt(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)); }

}  // namespace

// Also guards ApplyPromotedRarity, which adds one to the rarity without checking it. A Transcend
// item is refused here, as is a null one.
bool EquipmentManager::CanPromote(const Equipment* equipment) {
    return equipment && static_cast<int32_t>(equipment->tier) >= PROMOTION_MIN_TIER &&
           (equipment->rarity == EquipmentRarity::Legendary || equipment->rarity == EquipmentRarity::Mythic);
}

int32_t EquipmentManager::PromotionMultiplier() const {
    const int32_t multiplier =
        GetBalanceValueInt(PROMOTION_TRANSCEND_MULTIPLIER_BALANCE_ID, PROMOTION_TRANSCEND_MULTIPLIER_DEFAULT);
    // A table value below 1 gives way to the default, since a multiplier of 0 would make promoting
    // a Mythic item free.
    return multiplier < 1 ? PROMOTION_TRANSCEND_MULTIPLIER_DEFAULT : multiplier;
}

// Returns the reforge currency first and the promotion stones second, from the row of the item's
// tier. A Mythic item pays the row times the multiplier: with a row of 100 and 5 and a multiplier
// of 3, that is 300 and 15. Products that overflow stay at the limit. No item or no row gives zero
// for both.
std::pair<int32_t, int32_t> EquipmentManager::GetPromotionCost(const Equipment* equipment) const {
    if (!equipment) return {0, 0};
    auto row = _promotionCache.find(static_cast<int32_t>(equipment->tier));
    if (row == _promotionCache.end()) return {0, 0};
    if (equipment->rarity != EquipmentRarity::Mythic)
        return {row->second.currencyValue1, row->second.currencyValue2};
    const int32_t multiplier = PromotionMultiplier();
    return {engine::SaturatingMul(row->second.currencyValue1, multiplier),
            engine::SaturatingMul(row->second.currencyValue2, multiplier)};
}

// Answers for the item worn in the slot, without spending anything. An empty slot fails in
// CanPromote, so the price is worked out for an item that exists.
bool EquipmentManager::CanPromoteType(EquipmentType type) const {
    EquipmentPtr item = GetEquippedItem(type);
    if (!CanPromote(item.get())) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    const auto [reforge, stones] = GetPromotionCost(item.get());
    return wallet->CanAfford(ECurrencyType::ReforgeCurrency, reforge, false) &&
           wallet->CanAfford(ECurrencyType::EquipmentPromotionStone, stones, false);
}

bool EquipmentManager::HasPromotableEquipment() const {
    return std::any_of(CachedEquipmentTypes().begin(), CachedEquipmentTypes().end(),
                       [&](EquipmentType slot) { return CanPromoteType(slot); });
}

// The new rarity's attack, frame, lines and effect.
void EquipmentManager::ApplyPromotedRarity(Equipment& equipment) {
    // Raised before the rest because the attack lookup and the frame path read the new rarity. The
    // step relies on the enum running from lower to higher rarities, and callers must have ruled
    // out the top one.
    equipment.rarity = static_cast<EquipmentRarity>(static_cast<int32_t>(equipment.rarity) + 1);
    // A tier without a row keeps the attack power it had.
    if (const EquipmentTierColumns* row = TierRow(equipment.tier))
        equipment.attackPower = GetStatValueByRarity(*row, equipment.rarity);
    equipment.rarityFramePath = ResourceUtility::GetEquipmentRarityFramePath(equipment.rarity);
    NormalizeBonusOptions(&equipment);
}

bool EquipmentManager::PromoteEquipment(const EquipmentPtr& equipment, bool notifyAcquire) {
    if (!CanPromote(equipment.get())) return false;
    // The price is read while the item still has its old rarity. Read after the change, a
    // Legendary item would be priced as Mythic, with the multiplier, and the wrong amount would be
    // added to its accumulated costs.
    const auto [reforge, stones] = GetPromotionCost(equipment.get());
    if (reforge >= 1 || stones >= 1) {
        auto wallet = Managers::Find<CurrencyManager>();
        if (!wallet) return false;
        // Both balances are checked before either is spent, so a shortage of stones does not cost
        // any reforge currency.
        if (reforge >= 1 && !wallet->CanAfford(ECurrencyType::ReforgeCurrency, reforge, true)) return false;
        if (stones >= 1 && !wallet->CanAfford(ECurrencyType::EquipmentPromotionStone, stones, true))
            return false;
        if (reforge >= 1 && !wallet->SpendCurrency(ECurrencyType::ReforgeCurrency, reforge, true))
            return false;
        if (stones >= 1 && !wallet->SpendCurrency(ECurrencyType::EquipmentPromotionStone, stones, true))
            return false;
    }
    ApplyPromotedRarity(*equipment);
    // What was paid is stored on the item, where dismantling later reads it to work out the
    // refund.
    if (reforge >= 1)
        equipment->accumulatedRefineCost = engine::SaturatingAdd(equipment->accumulatedRefineCost, reforge);
    if (stones >= 1)
        equipment->accumulatedPromotionStone =
            engine::SaturatingAdd(equipment->accumulatedPromotionStone, stones);
    SaveWithoutWaiting();
    if (notifyAcquire) NotifyPromotionAcquired(equipment.get());
    return true;
}

// Uses the general acquisition event with FromPromotion set, so listeners can tell a promotion
// from a new item. It reads the item's current rarity and therefore has to run after the rarity
// has changed.
void EquipmentManager::NotifyPromotionAcquired(const Equipment* equipment) {
    if (!equipment) return;
    EquipmentAcquiredEventData data;
    data.EquipmentId = equipment->equipmentId;
    data.Tier = equipment->tier;
    data.Rarity = equipment->rarity;
    data.FromPromotion = true;
    EventManager::Dispatch(GameEventType::EquipmentAcquired, data);
}

// Works on a clone, so the real item stays as it is. The tier is not checked: an item below
// Transcend gets a preview even when CanPromote would refuse it.
EquipmentManager::EquipmentPtr EquipmentManager::GetPromotionPreview(const Equipment* equipment) {
    if (!equipment || equipment->rarity >= EquipmentRarity::Transcend) return nullptr;
    EquipmentPtr preview = equipment->Clone();
    ApplyPromotedRarity(*preview);
    return preview;
}

// ---------------------------------------------------------------- dismantling

int32_t EquipmentManager::GetDismantleResult(const std::vector<EquipmentPtr>& equipments) const {
    // Each entry pays its table value per copy plus a refund of the refine cost. The refund is
    // taken on all copies together, so it is rounded once: 3 copies with 50 spent on each are
    // refunded as 150. A quantity below 1 counts as one copy.
    int64_t total = 0;
    for (const EquipmentPtr& item : equipments) {
        if (!item) continue;
        const int64_t copies = std::max(item->quantity, 1);
        total += int64_t{GetDismantleValue(item->rarity, item->tier)} * copies +
                 Refund(copies * std::max(item->accumulatedRefineCost, 0), kDismantleRefineRefundRate);
    }
    return ClampToInt(total);
}

// Same sum for promotion stones, with their own table value and refund rate.
int32_t EquipmentManager::GetDismantlePromotionResult(const std::vector<EquipmentPtr>& equipments) const {
    int64_t total = 0;
    for (const EquipmentPtr& item : equipments) {
        if (!item) continue;
        const int64_t copies = std::max(item->quantity, 1);
        total += int64_t{GetPromotionDismantleValue(item->rarity, item->tier)} * copies +
                 Refund(copies * std::max(item->accumulatedPromotionStone, 0), kDismantleStoneRefundRate);
    }
    return ClampToInt(total);
}

// Only entries that really leave the inventory are paid: an item that is not in it, or one listed
// twice, used to be paid as well.
bool EquipmentManager::DismantleEquipments(std::vector<EquipmentPtr> equipments) {
    if (equipments.empty()) return false;
    // One locked or reserved item refuses the whole request. This runs before the first removal,
    // so a refusal leaves the inventory untouched.
    for (const EquipmentPtr& item : equipments)
        if (item && (item->IsLocked() || IsEquipmentReservedByPreset(item.get()))) return false;
    std::vector<EquipmentPtr> removed;
    for (const EquipmentPtr& item : equipments) {
        if (!item) continue;
        // Items are matched by id, and the inventory's own entry is the one collected. The payout
        // therefore follows the quantity and costs held there, and a stack leaves as a whole.
        auto entry = std::find_if(_inventory.begin(), _inventory.end(), [&](const auto& held) {
            return held && held->equipmentId == item->equipmentId;
        });
        if (entry == _inventory.end()) continue;
        removed.push_back(*entry);
        _inventory.erase(entry);
    }
    if (removed.empty()) return false;
    const int32_t reforge = GetDismantleResult(removed);
    const int32_t stones = GetDismantlePromotionResult(removed);
    if (auto wallet = Managers::Find<CurrencyManager>()) {
        wallet->ModifyCurrency(ECurrencyType::ReforgeCurrency, reforge, false, true);
        if (stones > 0) wallet->ModifyCurrency(ECurrencyType::EquipmentPromotionStone, stones, false, true);
    }
    OnInventoryChanged.Emit();
    SaveWithoutWaiting();
    return true;
}

}  // namespace cb
