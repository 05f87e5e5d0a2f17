// The card widget of the lucky selection screen. Every card starts face down; a tapped card is
// drawn, turned over and joins the screen's selection, and each turned card shows the chance that
// it will be granted, counting it down as more cards join. At the claim it plays its success or
// failure. It hides the base widget's operations under the same names and overrides none: which
// one runs is decided by the type through which the caller holds it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/cardscreens/card_choice_ui.h"
#include "engine/math/color.h"
#include "engine/tasks/cancel.h"

namespace cb {

class CardSelectionLuckyUI;

class CardChoiceLuckyUI : public CardChoiceUI {
public:
    static constexpr int kCountStepMs = 20;
    static constexpr int kSuccessHoldMs = 2000;
    static constexpr int kFailFrameMs = 1800;
    static constexpr int kFailHoldMs = 2000;

    engine::Color _lowColor{1, 0, 0, 1};
    engine::Color _highColor{0, 1, 0, 1};
    engine::Ref<engine::UiText> _probabilityText;
    engine::Ref<engine::Node> _probabilityPanel;
    std::string _uiSuccessTemplate;
    std::string _uiFailTemplate;
    engine::Ref<engine::Node> _mainFrame;
    engine::Ref<engine::Node> _chainCardPanel;
    engine::Ref<engine::Node> _comboCardPanel;
    engine::Ref<engine::Node> _promotionCardPanel;
    FIELDS_OF(CARD_CHOICE_UI_FIELDS, _lowColor, _highColor, _probabilityText, _probabilityPanel,
              _uiSuccessTemplate, _uiFailTemplate, _mainFrame, _chainCardPanel, _comboCardPanel,
              _promotionCardPanel)

    // A face-down card was tapped; stands beside the base's event of the same name.
    engine::Signal<> OnCardSelected;
    engine::Signal<int> OnAdButtonClickedCallback;
    engine::Signal<CardChoiceLuckyUI*> OnCardSelectionChanged;

    void SetFlippedState(const CardDataSO* hiddenCard, int cardIndex);
    void SetupAsFlippedCard(int cardIndex, const CardDataSO* card, bool autoFlip);
    engine::Task<const CardDataSO*> RevealCardAsync();
    void ChangeProbability(std::vector<CardChoiceLuckyUI*> selected);
    engine::Task<> PlaySuccessAnimation(engine::CancelToken token = {});
    engine::Task<> PlayFailAnimation(engine::CancelToken token = {});
    const CardDataSO* GetCardData() const { return _hiddenCardData; }
    bool CanBeSelected() const { return !_isFlipped && _cardData; }
    bool CanCardBeClicked() const { return _isFlipped && !_isAdButtonActive; }
    void ResetToInitialState();
    void ForceCompleteAnimations();
    void ForceShowImmediate();

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnLuckyCardButtonClicked();
    void OnLuckyAdButtonClicked();
    void GrantLuckyAdPick();
    void OnLuckyUpgradeButtonClicked();
    void RedrawLuckyCard();
    engine::Task<> PlayLuckyFlipAsync();
    engine::Task<> ChangeProbabilityTextAsync(int target, engine::CancelToken token, int stepMs);
    void WriteChance(int percent);
    void ShowEffect(engine::Ref<engine::Node>& instance, const std::string& templateName);

    int _currentGainValue = 100;
    std::shared_ptr<engine::CancelSource> _animCts;
    engine::Ref<engine::Node> _uiSuccessInstance;
    engine::Ref<engine::Node> _uiFailInstance;
};

}  // namespace cb
