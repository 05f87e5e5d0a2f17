// The lobby popup that tells of cards a unit upgrade has unlocked: a title, one sentence naming the
// unit and how many cards, and one card item per card. A tap on the background closes it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Tween;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

struct CardDataSO;
class UnitCardItem;

class CardUnlockPopupUI : public UIBase {
public:
    using CloseCallback = std::function<void()>;

    engine::Ref<engine::Node> popupContainer;
    engine::Ref<engine::UiGroup> backgroundCanvasGroup;
    engine::Ref<engine::UiGroup> popupCanvasGroup;
    engine::Ref<engine::Button> backgroundButton;
    engine::Ref<engine::UiText> titleText;
    engine::Ref<engine::UiText> messageText;
    engine::Ref<engine::Node> cardContainer;
    std::string cardItemTemplate;  // a template holding a UnitCardItem
    float showDuration = 0.3f;
    float hideDuration = 0.2f;
    FIELDS(popupContainer, backgroundCanvasGroup, popupCanvasGroup, backgroundButton, titleText, messageText,
           cardContainer, cardItemTemplate, showDuration, hideDuration)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void ShowCardUnlock(const CardDataSO* card, std::string unitName, CloseCallback onClose);
    void ShowCardsUnlock(std::vector<const CardDataSO*> cards, std::string unitName, CloseCallback onClose);
    void OnConfirmButtonClicked();

    const std::vector<engine::Ref<UnitCardItem>>& SpawnedCardItems() const { return spawnedCardItems; }

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void UpdateUI();
    void CreateCardItems();
    void DestroyCardItems();
    void PlayShowAnimation();
    void PlayHideAnimation();

    engine::Ref<engine::Tween> animationSequence;
    CloseCallback onCloseCallback;
    std::vector<engine::Ref<UnitCardItem>> spawnedCardItems;
    std::vector<const CardDataSO*> unlockedCards;
    std::string unitName = "Unit";
    bool shouldRestoreTutorialBlocker = false;
};

}  // namespace cb
