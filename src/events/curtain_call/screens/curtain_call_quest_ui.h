// The CurtainCall missions: one row a condition with the next quest of it not yet claimed, rows
// ready to claim first; each pays the event's tickets. The list is rebuilt at every change.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "events/curtain_call/curtain_call_services.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

class CurtaincallQuestItemUI : public engine::Component {
public:
    engine::Ref<engine::UiText> _titleText, _descText, _progressText, _rewardAmountText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<ItemDisplayComponent> _rewardItemDisplay;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Node> _claimedBadge;
    FIELDS(_titleText, _descText, _progressText, _rewardAmountText, _progressSlider, _rewardItemDisplay,
           _claimButton, _claimedBadge)

    void Setup(CurtainCallQuestService* questService, const CurtainCallQuestDataSO& quest,
               const std::optional<CurtainCallQuestProgress>& progress);
    void RefreshProgress(const std::optional<CurtainCallQuestProgress>& progress);
    int32_t QuestId() const { return _questId; }

private:
    void Awake() override;
    void OnDestroy() override;
    void ShowProgress(int32_t current, int32_t required,
                      const std::optional<CurtainCallQuestProgress>& progress);
    void OnClickClaim();
    void ShowRewardPopup();

    int32_t _questId = 0;
    engine::Ref<CurtainCallQuestService> _questService;
    int32_t _rewardAmount = 0;
    ECurrencyType _rewardCurrency = ECurrencyType::CurtainCallCurrency;
};

class CurtaincallQuestUI : public UIBase {
public:
    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::TemplateRef _itemTemplate;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    FIELDS(_contentRoot, _scrollRect, _itemTemplate, _titleText, _closeButton, _backgroundCloseButton)

    int32_t RowCount() const { return static_cast<int32_t>(_items.size()); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnClickClose();
    void HandleQuestProgressChanged(int32_t questId, const CurtainCallQuestProgress& progress);
    void HandleQuestClaimed(int32_t questId);
    void Unsubscribe();
    void ClearList();
    void BuildList();

    std::vector<engine::Ref<CurtaincallQuestItemUI>> _items;
    engine::Ref<CurtainCallQuestService> _questService;
};

}  // namespace cb
