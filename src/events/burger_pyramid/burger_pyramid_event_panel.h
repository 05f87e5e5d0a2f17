// The BurgerPyramid page of the event hub: the time left, a two-line ticker of other players'
// notable wins, the event's six screens with badges on three, the pyramid, the top floor's target
// with the spins left to the global guarantee (tapped to claim once it waits), the skip setting and
// the strip of rewards by the season's spins. The rules live in BurgerPyramidManager.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/templates/template_ref.h"
#include "events/burger_pyramid/burger_pyramid_records.h"
#include "events/burger_pyramid/burger_pyramid_roulette_service.h"
#include "events/kit/event_page_parts.h"
#include "events/kit/ticket_roulette_page.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class Toggle;
class UiText;
}  // namespace engine

namespace cb {

class BurgerPyramidManager;
class BurgerPyramidRoulettePanel;
class BurgerPyramidTargetDisplayComponent;
class RedDotComponent;
class TopCurrencyBoxComponent;

class BurgerPyramidProgressRewardItemUI : public EventProgressRewardItemUI<BurgerPyramidManager> {};

class BurgerPyramidEventPanel : public TicketEventPage<BurgerPyramidEventPanel, BurgerPyramidManager> {
public:
    static constexpr int32_t kPriority = 115;
    static constexpr const char* RedDotPrefix = "Lobby.Event.BurgerPyramid";
    static constexpr float kNoticeOffset = 120;

    engine::Ref<engine::UiText> _remainingTimeText;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::Button> _shopButton, _questButton, _passButton, _exchangeButton, _tutorialButton,
        _rewardInfoButton;
    engine::Ref<RedDotComponent> _shopRedDot, _questRedDot, _passRedDot;
    engine::Ref<BurgerPyramidRoulettePanel> _roulettePanel;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::UiText> _progressText;
    engine::Ref<engine::Button> _claimAllProgressButton;
    engine::Ref<engine::ScrollView> _progressScrollRect;
    engine::Ref<engine::Node> _progressRewardContainer;
    engine::Ref<TicketProgressRewardItemUI> _lastProgressRewardItem;
    engine::TemplateRef _progressRewardItemTemplate;
    engine::Ref<engine::Toggle> _skipAnimationToggle;
    engine::Ref<BurgerPyramidTargetDisplayComponent> _guaranteedTargetDisplay;
    engine::Ref<engine::UiText> _guaranteedSpinsRemainingText, _guaranteedSkinNameText;
    engine::Ref<engine::Node> _fingerIndicator, _guaranteedClaimVFX;
    engine::Ref<engine::UiText> _rewardNoticeText1, _rewardNoticeText2;
    FIELDS(_remainingTimeText, _topCurrencyBox, _shopButton, _questButton, _passButton, _exchangeButton,
           _tutorialButton, _rewardInfoButton, _shopRedDot, _questRedDot, _passRedDot, _roulettePanel,
           _progressSlider, _progressText, _claimAllProgressButton, _progressScrollRect,
           _progressRewardContainer, _lastProgressRewardItem, _progressRewardItemTemplate,
           _skipAnimationToggle, _guaranteedTargetDisplay, _guaranteedSpinsRemainingText,
           _guaranteedSkinNameText, _fingerIndicator, _guaranteedClaimVFX, _rewardNoticeText1,
           _rewardNoticeText2)

    EEventType EventType() const override { return EEventType::BurgerPyramid; }
    int32_t Priority() const override { return kPriority; }
    // Takes the row and wires the page, leaving it hidden.
    engine::Task<> InitializeAsync(EventScheduleRef schedule);
    engine::Task<> ShowAsync() override;
    void Hide() override;

    // The strip's bar: the share of the way from the last threshold reached to the next; past the
    // last threshold the next is the largest int, so the bar stays all but empty.
    static float ProgressBarValue(const std::vector<BurgerPyramidProgressDataSO>& rows, int32_t spins);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BindButtons();
    void SetupRedDots();
    void SetupSkipToggle();
    void SetupCurrencyStrip();
    void StopLoops();

    void OnShopButtonClicked() { event_page::OpenScreen("BurgerPyramidPackagePopup"); }
    void OnQuestButtonClicked() { event_page::OpenScreen("BurgerPyramidQuestPopup"); }
    void OnPassButtonClicked() { event_page::OpenScreen("BurgerPyramidPassPopup"); }
    void OnTutorialButtonClicked() { event_page::OpenScreen("EventBurgerPyramidTutorialPopup"); }
    void OnRewardInfoButtonClicked() { event_page::OpenScreen("BurgerPyramidRewardInfoListPopup"); }
    void OnExchangeButtonClicked();
    void OnSkipToggleChanged(bool isOn);
    void OnRouletteSpinCompleted(const BurgerPyramidSpinResult&);
    void OnTargetGranted(const BurgerPyramidTargetGrantedEventData&);
    void OnRewardInfoListUpdated();
    // The rules on the season's first show; on a later show, the showcase once a season.
    void OfferSeasonPopups();

    // The target and its guarantee.
    void RefreshGuaranteedRewardUI();
    void SetupTargetSkinPreview();

    // The strip of rewards by spins.
    TicketRoulette* PageRoulette() const override { return nullptr; }
    void SetupProgressRewardItems();
    void RefreshProgress();
    void RefreshProgressItems() { Track().RefreshCells(); }
    void OnProgressRewardClicked(TicketProgressRewardItemUI* item);
    void ClaimProgressReward(TicketProgressRewardItemUI* item);
    void OnClaimAllProgressClicked();
    void ClaimAllProgress();
    engine::Task<> ScrollToTargetRewardDelayed();

    ECurrencyType _guaranteedTargetRewardType = ECurrencyType::None;
    std::vector<ECurrencyType> _skinChoices;  // the preview's cycle reads it on every step
    bool _isFirstShow = true;
    bool _subscribedToBus = false;
};

}  // namespace cb
