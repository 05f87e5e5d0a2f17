// What the wallet asks of the features whose items a reward token turns into: chips, gear, relic
// pieces and minion pieces, and of the tutorial, whose first stages drop chips of their own. Each
// feature's manager implements its part; the wallet looks each up with `Managers::FindAs<...>()`
// and makes nothing of a kind whose feature is missing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/equipment_tier.h"
#include "core/data/shared_enums.h"
#include "player/currency/currency_type.h"
#include "player/tables/currency_tables.h"

namespace cb {

class Chip;
class Equipment;

class RewardChips {
public:
    // A chip of the rarity with an effect drawn from that rarity's rows, added to the inventory as a
    // stage's drop without a save; null when no row has the rarity.
    virtual std::shared_ptr<Chip> AddRewardChip(EChipRarityType rarity) = 0;
    // The chip of one effect row, added the same way; null when there is none.
    virtual std::shared_ptr<Chip> AddRewardChipById(int32_t chipEffectDataId) = 0;
    // Starts the chips' save without waiting for it.
    virtual void SaveRewardChips() = 0;

protected:
    ~RewardChips() = default;
};

class RewardEquipment {
public:
    // The slots a random piece is drawn among.
    virtual const std::vector<EquipmentType>& RewardSlots() const = 0;
    // A new piece in the inventory; null when it cannot be made.
    virtual std::shared_ptr<Equipment> AddRewardEquipment(EquipmentRarity rarity, EquipmentType slot,
                                                          EquipmentTier tier, bool autoSave) = 0;
    // New kits may pay for enhancements that were out of reach.
    virtual bool CheckAvailableEnhancements() = 0;
    // Starts the gear's save without waiting for it.
    virtual void SaveRewardEquipment() = 0;

protected:
    ~RewardEquipment() = default;
};

// The pieces that a box's named relic gives: its piece currency, and as many as its first rank
// takes, when the rank table says.
struct RelicUnlockPieces {
    ECurrencyType currency = ECurrencyType::None;
    std::optional<int32_t> perRelic;
};

class RelicPieces {
public:
    // Nothing for a relic the table does not have.
    virtual std::optional<RelicUnlockPieces> UnlockPiecesOf(int32_t relicId) const = 0;

protected:
    ~RelicPieces() = default;
};

// A minion's row as a random piece token draws among them.
struct MinionPieceRow {
    EMinionRarity rarity{};
    int32_t index = 0;
    ECurrencyType pieceCurrency = ECurrencyType::None;
};

class MinionPieces {
public:
    // Every minion's row, in the table's order.
    virtual std::vector<MinionPieceRow> MinionPieceRows() const = 0;

protected:
    ~MinionPieces() = default;
};

class TutorialStage {
public:
    // The tutorial's block under way.
    virtual int32_t GetCurrentBlock() const = 0;

protected:
    ~TutorialStage() = default;
};

}  // namespace cb
