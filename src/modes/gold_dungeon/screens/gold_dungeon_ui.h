// The gold dungeon's popup: step through the open stages, see a stage's gold, start it or clear it
// at once. Every rule is the manager's; the popup gives the day's tickets when it opens.
#pragma once
#include <cstdint>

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

class CurrencyManager;
class GoldDungeonManager;
class ItemDisplayComponent;

class GoldDungeonUI : public UIBase {
public:
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kShowStartScale = 0.8f;
    static constexpr int kAfterGrantToastMs = 100;

    engine::Ref<engine::Button> closeButton, backGroundCloseButton, previousButton, nextButton,
        stageStartButton, stageQuickClearButton;
    engine::Ref<engine::UiText> stageIndexText, ticketCountText;
    engine::Ref<ItemDisplayComponent> rewardItem;
    engine::Ref<engine::UiGroup> canvasGroup;
    engine::Ref<engine::Node> popupTransform;
    FIELDS(closeButton, backGroundCloseButton, previousButton, nextButton, stageStartButton,
           stageQuickClearButton, stageIndexText, ticketCountText, rewardItem, canvasGroup, popupTransform)

    int32_t CurrentStageNumber() const { return _currentStageNumber; }
    void Refresh();

private:
    void OnCreate() override;
    engine::Task<> OpenedAsync(UIParams params) override;
    void Update() override;
    void OnDestroy() override;

    engine::Task<> PlayOpenAnimationAsync();
    void WireButtons();
    void OnPrevious();
    void OnNext();
    void OnStart();
    void OnQuickClear();
    void OnClose();

    engine::Ref<GoldDungeonManager> _goldDungeonManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<engine::Sequence> _openSequence;
    int32_t _currentStageNumber = 1;
};

}  // namespace cb
