// The LuckyMinion page of the event hub: the time left, the board, the track of rewards by tickets,
// the featured minion's pieces guaranteed after 200 tickets (claimed here, on the page), six
// buttons to the event's other screens with badges on three, the skip setting and a two-line
// ticker of other players' notable wins. The rules live in LuckyMinionManager and its roulette.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/templates/template_ref.h"
#include "events/kit/event_page_parts.h"
#include "events/kit/ticket_roulette_page.h"
#include "events/lucky_minion/lucky_minion_roulette_service.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class Toggle;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LuckyMinionBoardPanel;
class LuckyMinionManager;
class RedDotComponent;

class LuckyMinionEventPanel : public TicketEventPage<LuckyMinionEventPanel, LuckyMinionManager> {
public:
    static constexpr int32_t kPriority = 65;
    static constexpr const char* RedDotPrefix = "Lobby.Event.LuckyMinion";
    static constexpr float kNoticeOffset = 120;

    engine::Ref<engine::Button> _shopButton, _questButton, _passButton, _exchangeButton, _tutorialButton,
        _rewardInfoButton;
    engine::Ref<RedDotComponent> _questRedDot, _shopRedDot, _passRedDot;
    engine::Ref<engine::UiText> _remainingTimeText;
    engine::Ref<LuckyMinionBoardPanel> _boardPanel;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::UiText> _progressText;
    engine::Ref<engine::Button> _claimAllProgressButton;
    engine::Ref<engine::ScrollView> _progressScrollRect;
    engine::Ref<engine::Node> _progressRewardContainer;
    engine::Ref<TicketProgressRewardItemUI> _lastProgressRewardItem;
    engine::TemplateRef _progressRewardItemTemplate;
    engine::Ref<engine::Toggle> _skipAnimationToggle;
    engine::Ref<engine::Node> _guaranteedRewardRoot;
    engine::Ref<engine::UiText> _guaranteedSpinsRemainingText, _guaranteedMinionNameText;
    engine::Ref<engine::UiImage> _guaranteedMinionIcon;
    engine::Ref<engine::Node> _touchToClaimObject, _fingerIndicator, _guaranteedClaimVFX;
    engine::Ref<engine::Button> _guaranteedCenterButton;
    engine::Ref<engine::UiText> _rewardNoticeText1, _rewardNoticeText2;
    FIELDS(_shopButton, _questButton, _passButton, _exchangeButton, _tutorialButton, _rewardInfoButton,
           _questRedDot, _shopRedDot, _passRedDot, _remainingTimeText, _boardPanel, _progressSlider,
           _progressText, _claimAllProgressButton, _progressScrollRect, _progressRewardContainer,
           _lastProgressRewardItem, _progressRewardItemTemplate, _skipAnimationToggle, _guaranteedRewardRoot,
           _guaranteedSpinsRemainingText, _guaranteedMinionNameText, _guaranteedMinionIcon,
           _touchToClaimObject, _fingerIndicator, _guaranteedClaimVFX, _guaranteedCenterButton,
           _rewardNoticeText1, _rewardNoticeText2)

    EEventType EventType() const override { return EEventType::LuckyMinion; }
    int32_t Priority() const override { return kPriority; }
    // Takes the row and wires the page, leaving it hidden.
    engine::Task<> InitializeAsync(EventScheduleRef schedule);
    engine::Task<> ShowAsync() override;
    void Hide() override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BindButtons();
    void SetupRedDots();
    void SetupSkipToggle();
    void RebindServiceReferences();
    void Unsubscribe();

    void OnShopButtonClicked() { event_page::OpenScreen("LuckyMinionPackagePopup"); }
    void OnQuestButtonClicked() { event_page::OpenScreen("LuckyMinionQuestPopup"); }
    void OnPassButtonClicked() { event_page::OpenScreen("LuckyMinionPassPopup"); }
    void OnTutorialButtonClicked() { event_page::OpenScreen("EventLuckyMinionTutorialPopup"); }
    void OnRewardInfoButtonClicked() { event_page::OpenScreen("LuckyMinionRewardInfoListPopup"); }
    void OnExchangeShopButtonClicked();
    void OnRequestShowPackagePopup();
    void OnSkipToggleChanged(bool isOn);
    void OnServiceSpinCompleted(const LuckyMinionSpinResult&) { RefreshGuaranteedSpinsRemainingText(); }
    void OnBoardSpinCompleted(const LuckyMinionSpinResult&);
    void OnRewardInfoListUpdated();
    void TryShowTutorialPopup();

    TicketRoulette* PageRoulette() const override { return _rouletteService; }

    void RefreshGuaranteedRewardUI();
    void RefreshGuaranteedSpinsRemainingText();
    void RefreshGuaranteedMinionPieceDisplay();
    void OnGuaranteedCenterButtonClicked();
    engine::Task<> ClaimGuaranteedRewardAsync();

    LuckyMinionRouletteService* _rouletteService = nullptr;
    engine::Ref<engine::UiGroup> _canvasGroup;
    bool _isClaimingGuaranteedReward = false;
};

// How the LuckyMinion event works, opened on the first show of each season and by the guide button;
// it leads to the board's odds.
class EventLuckyMinionTutorialPopup : public EventTutorialPopupBase {
protected:
    EventRewardProbabilitySource ProbabilitySource() const override {
        return EventRewardProbabilitySource::LuckyMinionRoulette;
    }
};

}  // namespace cb
