// Makes the card offers of the tutorial's first battle predictable: the card that places the Turret
// in the first offers until it is owned, no Turret cards while the second to fifth chests open,
// the sixth chest an epic chest and the ninth a roulette chest with fixed cards, and the extra
// picks of those chests kept out of the card funnel's analytics. Its state belongs to one battle
// and is dropped when the next battle's level manager is seen.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace cb {

struct CardDataSO;
enum class ESnakeBodyType : int32_t;

class TutorialStage1CardPolicy {
public:
    static constexpr int32_t kFirstChoiceCardID = 202001;
    static constexpr int32_t EpicChestCardIDs[] = {202111, 202113, 202121, 202112, 202132};
    static constexpr int32_t RouletteChestCardIDs[] = {202113, 202112, 202111, 202221, 202231};
    static constexpr int32_t kMissileExclusionFirstChest = 2, kMissileExclusionLastChest = 5;
    static constexpr int32_t kEpicChestOrdinal = 6;
    static constexpr int32_t kRouletteChestOrdinal = 9;
    static constexpr int32_t kStageID = 2001;

    static bool IsActive();
    static int32_t ChestOrdinal();
    static bool IsEpicChest();
    static bool IsRouletteChest();
    static bool ShouldForceFirstChoice();
    static bool ShouldExcludeMissileCards();
    static bool IsMissileCard(const CardDataSO* card);
    static bool IsFirstChoiceCard(const CardDataSO* card);
    // The index of the chestOrdinal-th Chest segment, or -1.
    static int FindChestSegmentIndex(std::span<const ESnakeBodyType> bodyTypes, int32_t chestOrdinal);
    static void ArmScriptedChest(ESnakeBodyType bodyType);
    // Puts the Turret card into the offer (second place, or the only one) while it is not owned.
    static std::vector<const CardDataSO*> ApplyFirstChoiceOverride(std::vector<const CardDataSO*> choices);
    static bool TryTakeEpicCard(const CardDataSO*& card);
    // The roulette chest's cards in slot order, disarming it; empty when none could be found.
    static std::vector<const CardDataSO*> GetRouletteCards();
    static bool ShouldSuppressCardFunnelEvent();

private:
    static bool HasMissileSpawnCard();
    static void EnsureBattleScope();
    static void ClearBattleState();
    static void ResetStatics();
};

}  // namespace cb
