// The card detail overlay of the roulette chest: the dim and one card view that grow in, and a tap
// on the dim that closes them. Its card view is also the picture of the card that flies home.
#pragma once
#include "battle/cardscreens/card_choice_ui.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {
class Button;
class Node;
class Tween;
class UiGroup;
class UiImage;
}  // namespace engine

namespace cb {

struct CardDataSO;

class RaceTowerCardDetailPanelView : public engine::Component {
public:
    static constexpr float DimAlpha = 0.7f;
    static constexpr float DimFadeDuration = 0.25f;
    static constexpr float ShowScaleDuration = 0.3f;
    static constexpr float HideScaleDuration = 0.2f;
    static constexpr float HideFadeDuration = 0.2f;

    engine::Ref<engine::UiImage> _dimBackground;
    engine::Ref<engine::Button> _dimButton;
    engine::Ref<engine::Node> _panelRoot;
    engine::Ref<engine::UiGroup> _panelCanvasGroup;
    engine::Ref<CardChoiceUI> _cardChoiceUI;
    FIELDS(_dimBackground, _dimButton, _panelRoot, _panelCanvasGroup, _cardChoiceUI)

    engine::Signal<> OnPanelClosed;

    void Show(const CardDataSO* card);
    void Hide();
    CardChoiceUI* CardView() const { return _cardChoiceUI.Get(); }

private:
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<engine::Tween> _currentSequence;
};

}  // namespace cb
