// The LuckyCapsule page of the event hub: the time left, the capsule machine, the track of rewards
// by tickets, the guaranteed skin after 200 tickets (claimed here, on the page), four buttons to the
// event's other screens, the skip setting and a two-line ticker of other players' notable wins.
// The rules live in LuckyCapsuleManager and its roulette service.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/templates/template_ref.h"
#include "events/kit/event_page_parts.h"
#include "events/kit/ticket_roulette_page.h"
#include "events/lucky_capsule/lucky_capsule_roulette_service.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Sequence;
class Slider;
class Toggle;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class LuckyCapsuleManager;
class LuckyCapsuleRoulettePanel;
class RedDotComponent;
class TopCurrencyBoxComponent;

class LuckyCapsuleEventPanel : public TicketEventPage<LuckyCapsuleEventPanel, LuckyCapsuleManager> {
public:
    static constexpr int32_t kPriority = 60;

    engine::Ref<engine::Button> _shopButton, _exchangeButton, _tutorialButton, _rewardInfoButton;
    engine::Ref<RedDotComponent> _shopRedDot;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::UiText> _remainingTimeText;
    engine::Ref<LuckyCapsuleRoulettePanel> _roulettePanel;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::UiText> _progressText;
    engine::Ref<engine::Button> _claimAllProgressButton;
    engine::Ref<engine::ScrollView> _progressScrollRect;
    engine::Ref<engine::Node> _progressRewardContainer;
    engine::Ref<TicketProgressRewardItemUI> _lastProgressRewardItem;
    engine::TemplateRef _progressRewardItemTemplate;
    engine::Ref<engine::Toggle> _skipAnimationToggle;
    engine::Ref<engine::Node> _guaranteedRewardRoot;
    engine::Ref<engine::UiText> _guaranteedSpinsRemainingText;
    engine::Ref<engine::Node> _touchToClaimObject, _fingerIndicator;
    engine::Ref<engine::Button> _guaranteedCenterButton;
    engine::Ref<engine::UiText> _rewardNoticeText1, _rewardNoticeText2;
    FIELDS(_shopButton, _exchangeButton, _tutorialButton, _rewardInfoButton, _shopRedDot, _titleText,
           _topCurrencyBox, _remainingTimeText, _roulettePanel, _progressSlider, _progressText,
           _claimAllProgressButton, _progressScrollRect, _progressRewardContainer, _lastProgressRewardItem,
           _progressRewardItemTemplate, _skipAnimationToggle, _guaranteedRewardRoot,
           _guaranteedSpinsRemainingText, _touchToClaimObject, _fingerIndicator, _guaranteedCenterButton,
           _rewardNoticeText1, _rewardNoticeText2)

    EEventType EventType() const override { return EEventType::LuckyCapsule; }
    int32_t Priority() const override { return kPriority; }
    engine::Task<> InitializeAsync(EventScheduleRef schedule);
    engine::Task<> ShowAsync() override;
    void Hide() override;

    // "{0}d {1}h" above a day, "HH:MM:SS" within one (24:00:00 at exactly a day), "00:00" at the end.
    static std::string FormatCountdown(int64_t remainingSeconds);

private:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Subscribe();
    void Unsubscribe();
    void BindButtons();
    void RebindServiceReferences();
    void OnShopButtonClicked();
    void OnExchangeShopButtonClicked();
    void OnTutorialButtonClicked();
    void OnRewardInfoButtonClicked();
    void OnRequestShowPackagePopup() { OnShopButtonClicked(); }
    void OnSkipToggleChanged(bool isOn);
    void OnServiceSpinCompleted(const LuckyCapsuleSpinResult&) { RefreshGuaranteedSpinsRemainingText(); }
    void OnRouletteSpinCompleted();
    void OnSlotSkinSelected(int32_t slotIndex, ECurrencyType skin);

    void StartCountdown();
    void StopCountdown();
    engine::Task<> RunCountdown(engine::CancelToken token);
    void StartNoticeTextLoop();
    void StopNoticeTextLoop();
    engine::Task<> PlayChangeNoticeTextLoop(engine::CancelToken token);
    void TryShowTutorialPopup();

    TicketRoulette* PageRoulette() const override { return _rouletteService; }

    void RefreshGuaranteedRewardUI();
    void RefreshGuaranteedSpinsRemainingText();
    void OnGuaranteedCenterButtonClicked();
    engine::Task<> ClaimGuaranteedRewardAsync();

    LuckyCapsuleRouletteService* _rouletteService = nullptr;
    engine::CancelSource _countdownCts, _noticeTextCts;
    engine::Ref<engine::Sequence> _noticeTextSequence;
    float _noticeVisibleY = 0, _noticeHiddenY = 0, _noticeExitY = 0;
    bool _noticeHeightsMeasured = false;
    engine::Ref<engine::UiGroup> _canvasGroup;
};

// How the LuckyCapsule event works, opened on the first visit of each season and by the guide
// button; it leads to the machine's odds.
class EventLuckyCapsuleTutorialPopup : public EventTutorialPopupBase {
protected:
    EventRewardProbabilitySource ProbabilitySource() const override {
        return EventRewardProbabilitySource::LuckyCapsuleRoulette;
    }
};

}  // namespace cb
