// The popup that explains the active guide quest when the player presses the lobby's guide quest
// strip before the quest is done: its name, its reward, and a shortcut to where it is advanced.
#pragma once
#include <map>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

struct GuideQuestDataSO;
enum class EGuideQuestCondition : int32_t;

class GuideQuestDetailPopupUI : public UIBase {
public:
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kShowStartScale = 0.8f;

    engine::Ref<engine::UiText> _titleText, _questNameText;
    engine::Ref<engine::Node> _rewardContainer;
    engine::Ref<engine::Node> _rewardItemTemplate;
    engine::Ref<engine::Button> _shortcutButton;
    engine::Ref<engine::UiText> _shortcutButtonText;
    engine::Ref<engine::Button> _closeButton, _closeBackgroundButton;
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::Node> _contentTransform;
    FIELDS(_titleText, _questNameText, _rewardContainer, _rewardItemTemplate, _shortcutButton,
           _shortcutButtonText, _closeButton, _closeBackgroundButton, _canvasGroup, _contentTransform)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Initialize(const GuideQuestDataSO* quest);
    void OpenBottomTab(EBottomTabType tab);
    bool IsShowing() const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void UpdateUI();
    void SetupRewardDisplay();
    void SetupShortcutButton();
    void OnShortcutClicked();
    void HandleShortcutAction(EGuideQuestCondition condition);
    void Close();
    void ShowWithAnimation();
    void StopAllSequences();

    const GuideQuestDataSO* _currentQuest = nullptr;
    std::map<std::string, engine::Ref<engine::Sequence>> _activeSequences;
};

}  // namespace cb
