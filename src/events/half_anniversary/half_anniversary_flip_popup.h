// The card-flip screen of the HalfAnniversary event: a card a slot of the manager's board, the chosen
// skin group, the next flip's cost, the flip currency held, the group changes left, the time left and
// a ticker of other players' notable draws. A tap on a closed card has the manager flip it; the screen
// only turns the cards and shows what the manager granted, and when the hero skin is found it turns
// every other closed card over to show what came with it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "events/schedule/event_panel.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class TimeSpan;
class Tween;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class HalfAnniversaryFlipProbabilityDataSource;
class HalfAnniversaryManager;
class TopCurrencyBoxComponent;

// One card: a back face while closed, the reward's icon and amount once opened, and a turn that
// shows the reward on its last half.
class HalfAnniversaryFlipCardComponent : public engine::Component {
public:
    static constexpr float FlipHalfDuration = 0.15f;
    static constexpr float OpenVfxDuration = 4.0f;

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Node> _closedRoot, _openedRoot;
    engine::Ref<engine::UiImage> _rewardIcon;
    engine::Ref<engine::UiText> _amountText;
    engine::Ref<engine::Node> _flipRoot;  // the card itself when unset
    engine::Ref<engine::Node> _openVfx;
    int32_t _preFlipCount = 2;  // turns before the one that shows the reward
    FIELDS(_button, _closedRoot, _openedRoot, _rewardIcon, _amountText, _flipRoot, _openVfx, _preFlipCount)

    void Setup(int32_t slotIndex, std::function<void(int32_t)> onClick);
    void SetClosed();
    void SetOpened(ECurrencyType currency, int32_t amount);
    // Completes when the card stands still again; `onReveal` runs as the reward's face turns in.
    engine::Task<> PlayFlipAsync(ECurrencyType currency, int32_t amount, std::function<void()> onReveal);
    bool IsOpenVfxPlaying() const;
    int32_t SlotIndex() const { return _slotIndex; }
    bool IsOpenedShown() const;

private:
    void OnDisable() override;
    engine::Node* FlipNode() const;
    void StopFlipTween();
    void SetRewardContent(ECurrencyType currency, int32_t amount);
    void ClearRewardContent();
    void ShowFace(bool opened);
    void PlayOpenVfx();
    void StopOpenVfxUnlessPlaying();
    void SetTurn(float degrees);
    engine::Task<> TurnAsync(float degrees, bool easeIn);

    int32_t _slotIndex = 0;
    std::function<void(int32_t)> _onClick;
    engine::Ref<engine::Tween> _flipTween;
    float _turnDegrees = 0;  // about the vertical axis; 90 shows the card edge on
    double _openVfxEndTime = 0;
};

class HalfAnniversaryFlipPopupUI : public UIBase, public IEventRelatedUI {
public:
    static constexpr float NoticeTextMoveY = 120;
    static constexpr float NoticeTextMoveDuration = 1.5f;
    static constexpr double NoticeTextInterval = 7.5;
    static constexpr double RewardInfoPollIntervalSeconds = 30;
    static constexpr const char* FlipCostLocKey = "Annniversary_event_Consume";
    static constexpr const char* SkinResetRemainLocKey = "Annniversary_event_reroll";
    static constexpr const char* FlipDescTitleLocKey = "Anniversary_DivuzoZarudivo_desc_title";
    static constexpr const char* FlipDescContentLocKey = "Anniversary_DivuzoZarudivo_desc";
    static constexpr const char* SkinResetConfirmLocKey = "HalfAnniversary_SkinResetConfirm";

    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::UiText> _remainingTimeText, _rewardNoticeText1, _rewardNoticeText2;
    engine::Ref<engine::Button> _skinSelectButton;
    engine::Ref<engine::Node> _plusIcon;
    engine::Ref<engine::UiImage> _selectedSkinIcon, _selectedSkinRarityBackground;
    engine::Ref<engine::UiText> _selectedSkinNameText;
    engine::Ref<engine::Button> _resetButton;
    engine::Ref<engine::UiText> _resetRemainText, _costText, _balanceText;
    std::vector<engine::Ref<HalfAnniversaryFlipCardComponent>> _cards;
    engine::Ref<engine::Button> _closeButton, _shopButton, _rewardInfoButton, _descriptionButton,
        _probabilityButton;
    FIELDS(_topCurrencyBox, _remainingTimeText, _rewardNoticeText1, _rewardNoticeText2, _skinSelectButton,
           _plusIcon, _selectedSkinIcon, _selectedSkinRarityBackground, _selectedSkinNameText, _resetButton,
           _resetRemainText, _costText, _balanceText, _cards, _closeButton, _shopButton, _rewardInfoButton,
           _descriptionButton, _probabilityButton)

    HalfAnniversaryFlipPopupUI();
    ~HalfAnniversaryFlipPopupUI() override;
    // d ≥ 1 with (d, h, m), h ≥ 1 with (h, m, s), else (m, s); a negative span is zero.
    static std::string FormatRemaining(engine::TimeSpan remain);
    bool IsFlipping() const { return _isFlipping; }

private:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Unsubscribe();
    void StopTimedWork();

    void RefreshUI();
    void RefreshSkinBox();
    void RefreshCostAndBalance();
    void RefreshCards();
    void OnCardClicked(int32_t slot);
    engine::Task<> FlipAsync(int32_t slot);
    void ConfirmSkinReset();

    void UpdateRemainingTime(engine::TimeSpan remain);
    void StartNoticeTicker();
    void StopNoticeTicker();
    engine::Task<> RunNoticeTickerAsync(engine::CancelToken token);
    engine::Task<> PollLatestRecordAsync(engine::CancelToken token);

    void OnSkinSelectClicked();
    void OnResetClicked();
    void OnShopClicked();
    void OnRewardInfoClicked();
    void OnDescriptionClicked();
    void OnProbabilityClicked();
    void OnCloseClicked();

    engine::Ref<HalfAnniversaryManager> _manager;
    bool _isFlipping = false;
    std::optional<engine::CancelSource> _noticeTextCts, _rewardInfoPollCts;
    engine::Ref<engine::Sequence> _noticeTextSequence;
    // The list popup reads it while it is open; one a screen, remade with each list.
    std::unique_ptr<HalfAnniversaryFlipProbabilityDataSource> _probabilitySource;
};

}  // namespace cb
