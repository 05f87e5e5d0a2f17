// One entry of the contents-continue list: the content's icon, name and unlock line, the reward
// cell that is tapped to claim once the level is reached, and afterwards a shortcut to the content.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

enum class ECurrencyType : int32_t;
struct ContentsContinueDataSO;
class ItemDisplayComponent;
class RedDotComponent;

class ContentsContinueItemUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> contentIcon;
    engine::Ref<engine::UiText> contenTitleText;
    engine::Ref<engine::UiText> unlockLevelText;
    engine::Ref<ItemDisplayComponent> unlockRewardDisplay;
    engine::Ref<engine::Node> unlockRewardVfx;
    engine::Ref<engine::Button> moveToContentButton;
    engine::Ref<engine::UiText> moveToContentButtonText;
    engine::Ref<engine::Node> lockedDim;
    engine::Ref<RedDotComponent> _redDotComponent;
    bool _autoCreateRedDot = true;
    FIELDS(contentIcon, contenTitleText, unlockLevelText, unlockRewardDisplay, unlockRewardVfx,
           moveToContentButton, moveToContentButtonText, lockedDim, _redDotComponent, _autoCreateRedDot)

    // The entry is found again by its index, so the row's place in the manager's list may change.
    engine::Task<> Initialize(int32_t contentIndex);
    const ContentsContinueDataSO* ContentData() const;
    void Refresh();

private:
    void OnDestroy() override;
    void ShowIcon(const ContentsContinueDataSO& row);
    void ShowReward(const ContentsContinueDataSO& row);
    void OnRewardClicked(ECurrencyType type, int amount);
    void OnShortcutClicked();

    int32_t _contentIndex = 0;
    bool _isClaimed = false;
};

}  // namespace cb
