// What the card selection screens ask of the battle and of other features: the running stage,
// the advert exemptions, the screens that stop a battle, the first-stage tutorial's card policy.
// Each answer is read at the moment it is needed; a missing manager answers as a battle without it
// would (no stage, adverts shown, no tutorial).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/tasks/task.h"

namespace cb {

struct CardDataSO;

class CardScreenLinks {
public:
    // The running stage's id; 0 without a stage.
    static int32_t CurrentStageId();
    // A membership that removes adverts, or the Ark pass on an Ark stage, makes advert picks free.
    static bool IsAdvertFree(int32_t stageId);
    // Announces an advert view that a membership skipped, for features that count watched adverts.
    static void DispatchSkippedAdWatched();
    // A screen of another feature, by its registered name, open now.
    static bool IsScreenOpen(std::string_view screenName);

    // The first stage tutorial's scripted card offers, active only while that tutorial runs.
    static bool IsTutorialCardPolicyActive();
    static bool IsTutorialEpicChest();
    static bool ShouldForceFirstChoice();
    static bool IsFirstChoiceCard(const CardDataSO* card);
    static engine::Task<> ShowFirstCardSelectionTutorialAsync();
    static bool IsTutorialRouletteChest();
    static std::vector<const CardDataSO*> TutorialRouletteCards();
};

}  // namespace cb
