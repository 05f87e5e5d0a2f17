// Every call that the battle screens make into their neighbours, in one place: the card logic, the
// tutorial, the damage numbers and the damage calculator, skins, equipment, chips, the content
// gate and the minions. Each finds its neighbour and, when it is missing, answers as a game
// without it would: no card chosen, no tutorial running, no floating number, no bonus, every unit
// open.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Object;
}

namespace cb {

class Chip;
class Equipment;
class MarineController;

class ScreenLinks {
public:
    // The card logic.
    static bool HasCardService();
    static bool HasPendingCardSelectionQueue();
    // Cards chosen for a unit type in this battle; 0 without the card logic.
    static int32_t GetUnitSelectionCount(EUnitType unit);
    static void ShowSelectedCardsInfo();
    static void HideCardSelection();

    // The bunker: the game over of a countdown that ran out, sent with the bunker that ends the
    // battle; nothing without a bunker.
    static void DispatchTimeUpGameOver();

    // The tutorial.
    static bool HasTutorial();
    static bool IsTutorialBlock1InProgress();
    // True also without a tutorial manager: the screens treat its blocks as done.
    static bool IsTutorialBlockCompleted(int32_t block);
    // Calls `onChanged` on `owner` at every tutorial step change until `owner` is gone or unwatches.
    static void WatchTutorialStep(engine::Object* owner, void (*onChanged)(engine::Object* owner));
    static void UnwatchTutorialStep(engine::Object* owner);
    static engine::Task<> ShowRetryTutorialAsync();

    // Floating numbers and the damage calculator.
    static bool HasDamageText();
    static void ShowBaseDamageText(float damage, engine::Vec2 world);
    static void ShowHealText(float amount, engine::Vec2 world);
    static void SetDamageTextEnabled(bool enabled);
    static float BaseAttackPower();
    // Forgets the battle's bookkeeping of batched projectile effects.
    static void ResetProjectileTracking();
    // The equipped weapon and hero skins.
    static int32_t EquippedWeaponSkinID();
    static int32_t EquippedHeroSkinID();
    // Where the hero stands; none when it is gone.
    static std::optional<engine::Vec2> HeroWorldPosition(const engine::Ref<MarineController>& hero);

    // Equipment and chips.
    static bool HasEquipmentService();
    static bool HasChipService();
    static int32_t ApplyOutGameExpBonuses(int32_t baseExperience);
    static engine::Task<> SaveEquipmentDataAsync();
    static engine::Task<> SaveChipDataAsync();
    static void AddEquipmentCopy(const std::shared_ptr<Equipment>& equipment);
    static void AddDoubleRewardChipCopy(const std::shared_ptr<Chip>& chip);
    static int32_t CountLuckyAchievementEquipment(const std::vector<std::shared_ptr<Equipment>>& equipment);

    // The content gate.
    static bool IsUnitUnlocked(EUnitType unit);
    // The sprite path of another player's profile icon or frame by index; empty when unknown.
    static std::string ProfileIconPath(int32_t index);
    static std::string ProfileFramePath(int32_t index);

    // Minions: the portrait path, the static rarity, and the player's record (unlocked, rarity, rank).
    struct MinionRecord {
        bool isUnlocked = false;
        EMinionRarity currentRarity{};
        int32_t currentRank = 0;
    };
    static std::string MinionIconPath(int32_t minionId);
    static std::optional<EMinionRarity> MinionStaticRarity(int32_t minionId);
    static std::optional<MinionRecord> MinionSaveData(int32_t minionId);

    // The unit rank badges; ranks above those drawn fall back to the highest drawn.
    static std::string RankIconPath(int32_t rank);
};

}  // namespace cb
