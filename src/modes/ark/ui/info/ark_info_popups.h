// The Ark's information screens: a banned unit's or module's cell, the rules with the season's
// bans, and one stage's number, description and clear rewards.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
struct ArkStageDataSO;

class ArkBanSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _icon;
    engine::Ref<engine::UiText> _nameText;
    engine::Ref<engine::Button> _button;
    FIELDS(_icon, _nameText, _button)

    void SetupUnit(const std::string& unitStringId);
    void SetupModule(int32_t moduleId);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClickSlot();

    bool _isModule = false;
    int32_t _currentModuleId = 0;
};

// Shows a row's cells for the names given, one a cell in order; the cells beyond stay hidden. The
// note, where the layout has one, says under the row's heading that nothing is banned when no cell
// is left shown.
void FillBanRow(engine::Node* row, engine::Node* noneNote, const std::vector<std::string>& units);
void FillBanRow(engine::Node* row, engine::Node* noneNote, const std::vector<int32_t>& moduleIds);

class ArkRulePanelPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Node> _bannedUnitsContainer, _bannedModulesContainer;
    engine::Ref<engine::Node> _noBannedUnitsNote, _noBannedModulesNote;
    FIELDS(_closeButton, _backgroundCloseButton, _bannedUnitsContainer, _bannedModulesContainer,
           _noBannedUnitsNote, _noBannedModulesNote)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnClickCloseUI();
};

class ArkStageInfoPopup : public UIBase {
public:
    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton, _closeButton, _previousEnemyButton, _nextEnemyButton;
    engine::Ref<engine::UiText> _stageNameText, _stageDescriptionText;
    engine::Ref<engine::Node> _rewardScrollContent;
    std::string _rewardItemTemplate = "ItemCell";
    float _animationDuration = 0.3f;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _backgroundButton, _closeButton, _previousEnemyButton,
           _nextEnemyButton, _stageNameText, _stageDescriptionText, _rewardScrollContent, _rewardItemTemplate,
           _animationDuration)

    void ShowArkStageInfo(const ArkStageDataSO& arkStageData);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    engine::Task<> LoadStageAsync(int32_t stageId);
    void PlayOpenAnimation();
    void ClearRewards();
    void ShowPreviousEliteBossEnemy();
    void ShowNextEliteBossEnemy();
    void ClosePopup();

    const ArkStageDataSO* _currentArkStageData = nullptr;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItems;
    engine::Ref<engine::Sequence> _showSequence;
};

}  // namespace cb
