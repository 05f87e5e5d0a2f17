// The duel mode's own chips: what a chip is (an effect row's id, a kind, a rarity, an owner), the
// static tables the manager builds at its start (the pool, the chests, the choice groups and
// boxes), the chests that hand chips out, and the chip source the chip screens read and change.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/random.h"
#include "engine/object/object.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace cb {

class Chip;
class CurrencyManager;
struct VanguardSaveData;
enum class EUnitType : int32_t;
enum class EquipmentType : int32_t;
enum class EChipRarityType : int32_t;
enum class ECurrencyType : int32_t;

CB_ENUM(EVanguardChipKind, int32_t, General = 0, Exclusive = 1)
CB_ENUM(EVanguardChestType, int32_t, None = 0, Standard = 1, Special = 2)

// One drawable duel chip: the id is the decimal form of its chip effect row's id.
struct VanguardChipPoolEntry {
    std::string chipId;
    EVanguardChipKind kind = EVanguardChipKind::General;
    EChipRarityType rarity{};
    int32_t poolWeight = 1;
    std::vector<EUnitType> targetUnits;
    EUnitType ownerUnit{};          // an Exclusive chip's unit
    EquipmentType equipmentSlot{};  // a General chip's slot type
};

// ---- the rows the chip tables are built from ----

struct VanguardUnitChipPoolDataSO {
    int32_t chipId = 0;
    std::string chipName;
    EUnitType slotType{};
    std::vector<EUnitType> targetUnits;
    EChipRarityType rarityType{};
    int32_t poolWeight = 1;
    FIELDS(chipId, chipName, slotType, targetUnits, rarityType, poolWeight)
};

struct VanguardEquipmentChipPoolDataSO {
    std::string chipId;
    std::string chipName;
    EquipmentType slotType{};
    std::vector<EUnitType> targetUnits;
    EChipRarityType rarityType{};
    int32_t poolWeight = 1;
    FIELDS(chipId, chipName, slotType, targetUnits, rarityType, poolWeight)
};

// A chest: its rarity weights, the group its pity offers and the weights of 1 to 5 chips.
struct VanguardChipDropDataSO {
    int32_t index = 0;
    std::string id;
    int32_t commonWeight = 0, uncommonWeight = 0, rareWeight = 0, epicWeight = 0, legendaryWeight = 0,
            mysticWeight = 0, transcendWeight = 0;
    int32_t pityGroupId = 0;
    int32_t drawCount1Weight = 0, drawCount2Weight = 0, drawCount3Weight = 0, drawCount4Weight = 0,
            drawCount5Weight = 0;
    FIELDS(index, id, commonWeight, uncommonWeight, rareWeight, epicWeight, legendaryWeight, mysticWeight,
           transcendWeight, pityGroupId, drawCount1Weight, drawCount2Weight, drawCount3Weight,
           drawCount4Weight, drawCount5Weight)

    int32_t GetWeight(EChipRarityType rarity) const;
    int32_t GetDrawCountWeight(int32_t count) const;
};

struct VanguardChipSelectionGroupDataSO {
    int32_t index = 0;
    int32_t groupId = 0;
    int32_t chipId = 0;
    FIELDS(index, groupId, chipId)
};

struct VanguardChipSelectBoxDataSO {
    int32_t boxId = 0;
    ECurrencyType boxCurrency{};
    EChipRarityType boxRarity{};
    int32_t groupID = 0;
    FIELDS(boxId, boxCurrency, boxRarity, groupID)
};

// ---- the tables ----

using VanguardChipEntries = std::vector<const VanguardChipPoolEntry*>;

// Every drawable chip, by rarity and by id. Built by the manager at its start.
struct VanguardChipPoolTable {
    static void Build(const std::vector<VanguardUnitChipPoolDataSO>& unitRows,
                      const std::vector<VanguardEquipmentChipPoolDataSO>& equipmentRows);
    static bool IsBuilt();
    static const VanguardChipEntries& All();
    // The entry of a chip id; none for an empty or unknown id.
    static const VanguardChipPoolEntry* Get(const std::string& chipId);
    static const VanguardChipEntries& ByRarity(EChipRarityType rarity);
    // Without the Exclusive chips of units banned this season.
    static VanguardChipEntries FilterBannedUnitChips(const VanguardChipEntries& entries);
    // As above, and without the chips in `exclude`.
    static VanguardChipEntries FilterDrawable(const VanguardChipEntries& entries,
                                              const std::set<std::string>& exclude);
};

// The chests' rows by id, and the rolls of a chest.
struct VanguardChipDropTable {
    static void Build(const std::vector<VanguardChipDropDataSO>& rows);
    static const VanguardChipDropDataSO* GetChest(const std::string& chestId);
    // One chip of the chest; an unowned one while the rolled rarity, or another of weight, has any.
    static const VanguardChipPoolEntry* Roll(const std::string& chestId, engine::Random& rng,
                                             const std::set<std::string>& exclude);
    static EChipRarityType RollRarity(const VanguardChipDropDataSO& row, engine::Random& rng);
    static std::optional<EChipRarityType> RollDrawableRarity(const VanguardChipDropDataSO& row,
                                                             engine::Random& rng,
                                                             const std::set<std::string>& exclude);
    // 1 to 5 chips by the chest's weights; uniform without a row or weights.
    static int32_t RollDrawCount(const std::string& chestId, engine::Random& rng);
    // Each entry weighs its pool weight, at least 1; the list is not empty.
    static const VanguardChipPoolEntry* WeightedPick(const VanguardChipEntries& entries, engine::Random& rng);
};

// The chip choice groups (pity choices, choice boxes), higher rarity first.
struct VanguardChipSelectionTable {
    static void Build(const std::vector<VanguardChipSelectionGroupDataSO>& rows);
    static bool IsBuilt();
    static const VanguardChipEntries& GetEntries(int32_t groupId);
    static bool Contains(int32_t groupId, const std::string& chipId);
};

// A box that lets the player choose chips of one group.
struct VanguardChipSelectBoxEntry {
    int32_t boxId = 0;
    ECurrencyType boxCurrency{};
    EChipRarityType boxRarity{};
    int32_t groupId = 0;
};

struct VanguardChipSelectBoxTable {
    static void Build(const std::vector<VanguardChipSelectBoxDataSO>& rows);
    // The box of a box currency; none for a currency that is no chip-select box.
    static const VanguardChipSelectBoxEntry* Get(ECurrencyType boxCurrency);
    // The chip group of a box currency; 0 for a currency that is no chip-select box.
    static int32_t GetGroupId(ECurrencyType boxCurrency);
};

struct VanguardChipConst {
    static int32_t Encode(int32_t ownerKey, int32_t chipSlot) { return ownerKey * 10 + chipSlot; }
    // The title of a chip-select box's choice by the box's rarity.
    static std::string GetSelectBoxTitleKey(EChipRarityType rarity);
};

struct VanguardChipFactory {
    // A chip of the entry's id, rarity and slot with that quantity and its effect row's values;
    // none for no entry.
    static std::shared_ptr<Chip> ToChip(const VanguardChipPoolEntry* entry, int32_t count);
};

// How the player comes by duel chips: chests of two kinds paid with a key or the season's stones,
// one free reroll of the last result, a chip of choice after 50 openings, the chips of choice
// boxes, and the choices of a pass reward kept until they are granted.
class VanguardChipGachaService : public engine::Object {
public:
    static constexpr int32_t PityThreshold = 50;
    static constexpr std::string_view StandardChestId = "vanguard_standard_chest";
    static constexpr std::string_view SpecialChestId = "vanguard_special_chest";

    using SaveCallback = std::function<engine::Task<>()>;
    using WalletGetter = std::function<CurrencyManager*()>;

    // A new service owned the engine's way: destroyed, never deleted by hand.
    static std::shared_ptr<VanguardChipGachaService> Make();
    void Initialize(VanguardSaveData* save, SaveCallback saveAsync, WalletGetter wallet,
                    std::function<int32_t()> getRefreshLimit);

    // The chips of one opening in roll order; none when nothing was opened.
    engine::Task<std::optional<std::vector<const VanguardChipPoolEntry*>>> OpenChestSetAsync(
        EVanguardChestType chest, ECurrencyType payType);
    // Opening a chest with that currency costs this much now.
    int32_t GetOpenCost(EVanguardChestType chest, ECurrencyType payCurrency) const;
    int32_t GetOpenCount(EVanguardChestType chest) const;
    bool CanRerollLastResult() const;
    int32_t RerollLimit() const { return _getRefreshLimit ? _getRefreshLimit() : 0; }
    int32_t RerollUsed() const { return _rerollUsedForLast; }
    EVanguardChestType LastChestType() const { return _lastChestType; }
    engine::Task<std::optional<std::vector<const VanguardChipPoolEntry*>>> RerollLastResultAsync();

    int32_t GetPityCount(EVanguardChestType chest) const;
    bool IsPityReady(EVanguardChestType chest) const;
    bool IsPityClaimable(EVanguardChestType chest) const;
    int32_t GetPityGroupId(EVanguardChestType chest) const;
    VanguardChipEntries GetPitySelectableEntries(EVanguardChestType chest) const;
    static std::string GetPityTitleKey(EVanguardChestType chest);
    const VanguardChipDropDataSO* GetChestDropData(EVanguardChestType chest) const;
    engine::Task<bool> ClaimPityAsync(EVanguardChestType chest, std::string chosenChipId);

    // Grants one chip of the group; whether it was granted.
    engine::Task<bool> GrantSelectedChipAsync(int32_t groupId, std::string chipId);
    // The chip ids chosen for a pass reward and not granted yet; none without a pending choice.
    const std::vector<std::string>* GetPendingChipSelection(const std::string& passTypeId, int32_t level,
                                                            int32_t trackIndex) const;
    engine::Task<> SetPendingChipSelectionAsync(std::string passTypeId, int32_t level, int32_t trackIndex,
                                                std::vector<std::string> chipIds);
    engine::Task<> ClearPendingChipSelectionAsync(std::string passTypeId, int32_t level, int32_t trackIndex);

    int32_t GetRemainingDrawableCount(EChipRarityType rarity) const;
    bool HasAnyDrawableChip() const;
    bool IsChipOwned(const std::string& chipId) const;
    static std::string_view ChestIdOf(EVanguardChestType chest);
    // The next opening gives these chips in place of its roll, owned as a roll's are: the driver's
    // aid, so that a script knows what a chest gives. Normal play never sets it.
    void ForceNextDrawForTest(std::vector<std::string> chipIds) { _forcedDraw = std::move(chipIds); }

private:
    std::set<std::string> BuildOwnedExclusion() const;
    void AddOwnedChip(const std::string& chipId);
    void RemoveOwnedChip(const std::string& chipId);
    std::pair<VanguardChipEntries, std::vector<std::string>> RollSet(std::string_view chestId, int32_t count);
    std::pair<VanguardChipEntries, std::vector<std::string>> TakeForcedDraw();
    // The counter a chest type adds its openings to; none for other types.
    int32_t* PityCounter(EVanguardChestType chest);
    engine::Task<> SaveAsync();

    VanguardSaveData* _save = nullptr;
    SaveCallback _saveAsync;
    WalletGetter _wallet;
    std::function<int32_t()> _getRefreshLimit;
    // Seeded at the first chest, not when the service is made: a draw at start-up would shift
    // every later draw of the game's shared sequence.
    engine::Random& Rng();
    std::optional<engine::Random> _rng;
    EVanguardChestType _lastChestType = EVanguardChestType::None;
    std::vector<std::string> _lastChipIds;
    int32_t _lastDrawCount = 0;
    int32_t _rerollUsedForLast = 0;
    std::vector<std::string> _forcedDraw;
};

// The duel loadout's chips as the chip screens see them: the bag, the sockets of each owner (a
// unit for Exclusive chips, a slot type for General ones, as its number) and the lineup's cells,
// whose locks the chip source keeps too (lineup cells are asked with kind Exclusive). An engine
// object, so that its operations can wait: destroyed, never deleted by hand.
class IVanguardChipProvider : public engine::Object {
public:
    virtual ~IVanguardChipProvider() = default;
    virtual std::vector<std::shared_ptr<Chip>> GetBag(EVanguardChipKind kind) = 0;
    virtual std::shared_ptr<Chip> GetEquippedChip(EVanguardChipKind kind, int32_t ownerKey,
                                                  int32_t socket) = 0;
    virtual bool IsChipSlotUnlocked(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) = 0;
    // 0 for an open socket, -1 for one that cannot be bought yet (or ever), else its price.
    virtual int32_t GetChipSlotUnlockCost(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) = 0;
    virtual engine::Task<bool> UnlockChipSlotAsync(EVanguardChipKind kind, int32_t ownerKey,
                                                   int32_t socket) = 0;
    virtual engine::Task<bool> EquipChipAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket,
                                              std::shared_ptr<Chip> chip) = 0;
    virtual engine::Task<bool> UnequipChipAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) = 0;
    // The socket of the owner's chip of the same effect; -1 for none.
    virtual int32_t GetSameEffectEquippedChipSlot(EVanguardChipKind kind, int32_t ownerKey,
                                                  const Chip* chip) = 0;
    // Whether the bag chip deserves a mark; `blocked` says an equal or better chip is worn.
    virtual bool CanChipTriggerAttention(const Chip* chip, bool& blocked) = 0;
    virtual bool IsSlotUnlocked(EVanguardChipKind kind, int32_t slotIndex) = 0;
    // As for sockets: 0 open, -1 not yet buyable, else the price.
    virtual int32_t GetSlotUnlockCost(EVanguardChipKind kind, int32_t slotIndex) = 0;
    virtual engine::Task<bool> UnlockSlotAsync(EVanguardChipKind kind, int32_t slotIndex) = 0;
    virtual const std::vector<Chip>& GetAllEquippedChips() = 0;
    engine::Signal<>& OnChanged() { return _onChanged; }
    engine::Signal<EVanguardChipKind, int32_t, int32_t, std::shared_ptr<Chip>>& OnChipEquipped() {
        return _onChipEquipped;
    }

protected:
    engine::Signal<> _onChanged;
    engine::Signal<EVanguardChipKind, int32_t, int32_t, std::shared_ptr<Chip>> _onChipEquipped;
};

}  // namespace cb
