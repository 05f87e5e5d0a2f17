// One quest of the beginner training list: its text with the target, the pass EXP it gives, a bar
// with its count, and either the claim button or a shortcut to where the quest is done.
#pragma once
#include <cstdint>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class Slider;
class UiText;
}  // namespace engine

namespace cb {

enum class EAcquisitionRouteType : int32_t;
enum class ENewbieTrainingCondition : int32_t;
struct NewbieTrainingDataSO;
struct NewbieTrainingQuestProgress;
class NewbieTrainingManager;

class NewbieTrainingQuestItemUI : public engine::Component {
public:
    static constexpr float kBarTweenSeconds = 0.3f;

    engine::Ref<engine::UiText> _descriptionText;
    engine::Ref<engine::Slider> _progressBar;
    engine::Ref<engine::UiText> _progressText;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Button> _shortcutButton;
    engine::Ref<engine::UiText> _expText;
    engine::Color _incompleteColor = engine::Color::White();
    engine::Ref<engine::Node> _claimOverlay;
    engine::Ref<engine::Node> _alreadyClaimedOverlay;
    FIELDS(_descriptionText, _progressBar, _progressText, _claimButton, _shortcutButton, _expText,
           _incompleteColor, _claimOverlay, _alreadyClaimedOverlay)

    engine::Task<> Initialize(int32_t questIndex, engine::Ref<NewbieTrainingManager> manager);
    void RefreshUI(bool instant);
    const NewbieTrainingDataSO* QuestData() const;

    // The shortcut of a quest's condition; nothing for logins and unknown conditions.
    static bool RouteOf(ENewbieTrainingCondition condition, EAcquisitionRouteType& route);

private:
    void ShowProgress(int32_t current, int32_t required, bool instant);
    void ShowClaimState(const NewbieTrainingQuestProgress& entry);
    void OnClaimClicked();
    void OnShortcutClicked();
    void OnDestroy() override;

    int32_t _questIndex = 0;
    engine::Ref<NewbieTrainingManager> _trainingManager;
    int32_t _cachedCurrentProgress = -1;
    bool _cachedIsCompleted = false;
    bool _cachedIsRewardClaimed = false;
};

}  // namespace cb
