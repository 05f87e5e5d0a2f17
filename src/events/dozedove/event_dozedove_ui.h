// The golden-Dozedove screen, inside its hub page: the board of covered tiles, the strip of rare
// rewards with what this rare cycle has given, the pick buttons (one chosen tile, one random tile,
// a run of ten, the free pick of the UTC day), the skip and reset controls, the ticker of other
// players' notable wins, the time left, and a preview of the hero skins the rare rewards can give.
// The rules are the manager's: the screen asks for picks, plays each reveal the manager reports,
// lets the manager show the rewards popup, and draws itself again once that popup has closed.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "events/schedule/event_panel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class Sequence;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class DozedoveGameSlot;
class DozedoveRewardItemSlot;
class EventDozedoveManager;
class RedDotComponent;
class ServerTimeManager;
class SkinDataSO;
class SkinManager;
class TimeManager;
class TopCurrencyBoxComponent;
class UIHeroSkinDisplay;
class UIManager;

class EventDozedoveUI : public UIBase, public IEventRelatedUI {
public:
    static constexpr const char* IS_FIRST_OPEN_KEY = "is_dozedove_event_first_open";
    static constexpr const char* HERO_SKIN_VFX_TOKEN = "VFX_UI_Marine_Skin";
    static constexpr const char* kFreeDrawNode = "Lobby.Event.Dozedove.FreeDraw";
    static constexpr int32_t kAutoDrawCount = 10;
    // The ticker's lines: the shown one rests at 0, the others wait above and below.
    static constexpr float kNoticeShown = 0, kNoticeAbove = 80, kNoticeBelow = -80;

    engine::Ref<engine::Button> _closeButton, _freeButton, _randomButton, _autoButton, _skipButton,
        _resetButton, _tutorialButton, _rewardInfoListButton;
    std::vector<engine::Ref<DozedoveGameSlot>> _gameSlots;
    std::vector<engine::Ref<DozedoveRewardItemSlot>> _rareRewardSlots;
    engine::Ref<engine::UiText> _randomButtonText, _randomButtonPriceText, _autoButtonText,
        _autoButtonPriceText, _remainCountText, _rewardNoticeText, _rewardNoticeText2, _countdownText,
        _freeCountdownText;
    engine::Ref<engine::Node> _autoTextBox, _autoSelectRotationEffect, _skipCheckIcon, _freeCountdown,
        _heroAnimRoot;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::UiGroup> _goldenDozedovePanel;
    engine::Ref<engine::Animator> _heroAnim;
    engine::Ref<engine::UiImage> _weaponSkinImage;
    int32_t _nextSkinDelay = 4;
    float _goldenDozedoveFadeDuration = 0.3f;
    int32_t _flipCount = 2;
    float _minDelay = 0.01f, _maxDelay = 0.12f;
    int32_t _rareAllBlinkCount = 3;
    float _rareMinDelay = 0.01f, _rareMaxDelay = 0.12f;
    FIELDS(_closeButton, _freeButton, _randomButton, _autoButton, _skipButton, _resetButton, _tutorialButton,
           _rewardInfoListButton, _gameSlots, _rareRewardSlots, _randomButtonText, _randomButtonPriceText,
           _autoButtonText, _autoButtonPriceText, _remainCountText, _rewardNoticeText, _rewardNoticeText2,
           _countdownText, _freeCountdownText, _autoTextBox, _autoSelectRotationEffect, _skipCheckIcon,
           _freeCountdown, _heroAnimRoot, _topCurrencyBox, _goldenDozedovePanel, _heroAnim, _weaponSkinImage,
           _nextSkinDelay, _goldenDozedoveFadeDuration, _flipCount, _minDelay, _maxDelay, _rareAllBlinkCount,
           _rareMinDelay, _rareMaxDelay)

    // A tile calls it when its cover is tapped.
    std::function<void(int32_t)> OnCoverSelect;

    // Picks left in a running automatic run; below 1, none runs.
    int32_t RemainAutoDrawCount() const { return _remainAutoDrawCountValue; }
    void SetRemainAutoDrawCount(int32_t count);
    bool IsEffectSkipOn() const { return _isEffectSkipOn; }

    // d >= 1 with (d, h, m), h >= 1 with (h, m, s), else (m, s), in the time-left formats.
    static std::string FormatCountdown(int64_t seconds);

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    // ---- opening
    void Init();
    void FindManagers();
    void InitSlots();
    void SetupTabButtons();
    void SetUpButtons();
    void SetupTopBox();
    void SetupRedDot();
    void CheckEventFirstOpen();
    void OpenTutorialPopup();
    void InitGoldenDozedovePanel();
    void Subscribe();
    void Cleanup();
    void ResetNoticeLines();

    // ---- controls
    bool IsIdle() const;
    void OnCloseButtonClicked();
    void OnClickFreeButton();
    void OnClickRandomButton();
    void OnClickAutoButton();
    void OnClickSkipButton();
    void OnClickResetButton();
    void OnClickTutorialButton();
    void OnClickRewardInfoListButton();
    void OpenGemShop();
    void ConfirmReset();

    // ---- state
    void CheckFreeButtonActive();
    void CheckFreeCountdownActive();
    void SetCountDown();
    void OnTimeChanged(int32_t secondsLeftToday);
    void OnDayChanged();
    void UpdateRemainCountText();

    // ---- after a pick
    void OnDozedoveSelected(int32_t slotIndex, bool isGolden);
    void OnDozedoveRandomSelected(const std::vector<int32_t>& slotIndices, bool isGolden);
    void RevealThenPrepare(engine::Task<bool> reveal);
    engine::Task<> AwaitRevealThenPrepare(engine::Task<bool> reveal);
    // The steps that follow the rewards popup; none of them runs twice for one pick.
    std::vector<std::function<void()>> BuildAfterPopupSteps();
    void PrepareForSelection();
    void UpdateSelectUI();
    void OpenResetToast();
    void ProcessAutoDraw();

    // ---- the board and the rare strip
    void UpdateGameSlots();
    void UpdateGameSlot(int32_t slotIndex);
    void UpdateRareRewardSlots();
    void DeselectAllCover();
    void OnCoverSelected(int32_t slotIndex);
    DozedoveGameSlot* SlotAt(int32_t slotIndex) const;
    // Each reveal ends true when it has run to its end, false when it was cancelled.
    engine::Task<bool> PlayDozedoveSelectedEffect(int32_t slotIndex, bool isGolden,
                                                  engine::CancelToken token);
    engine::Task<bool> PlayRandomSelectEffect(std::vector<int32_t> slotIndices, bool isGolden,
                                              engine::CancelToken token);
    engine::Task<> PlaySelectCoverEffect(int32_t selectedCount, engine::CancelToken token);
    engine::Task<> PlayOpenCoverEffect(engine::Ref<DozedoveGameSlot> slot, int32_t effectCount, bool isGolden,
                                       int32_t selectedCount, int32_t slotIndex, engine::CancelToken token);
    engine::Task<> ShowFoundReward(engine::Ref<DozedoveGameSlot> slot, bool golden, int32_t slotIndex,
                                   engine::CancelToken token);
    engine::Task<> PlayDozedoveRandomSelectedEffect(bool isGolden, engine::CancelToken token);
    engine::Task<> PlayGoldenDozedoveAcquireEffectAsync(engine::CancelToken token);
    engine::Task<> PlayRareRewardSelectEffect(engine::CancelToken token);
    engine::Task<> BlinkAllRareRewardSlot(int32_t slotCount, engine::CancelToken token);

    // ---- the ticker
    void OnRewardInfoListUpdated();
    void StopNoticeText();
    engine::Task<> PlayChangeNoticeTextLoop(engine::CancelToken token);

    // ---- the hero preview
    void LoadHeroSkinData();
    engine::Task<> UpdateSkinUILoop(engine::CancelToken token);
    void SetWeaponSkin();
    engine::Task<> UpdateSkinUIWithTweenAsync();
    void UpdateSkinUI();
    void ResetSkinVfx();
    UIHeroSkinDisplay* GetHeroSkinDisplay() const;

    engine::Ref<UIManager> _uiManager;
    engine::Ref<EventDozedoveManager> _eventDozedoveManager;
    engine::Ref<TimeManager> _timeManager;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<SkinManager> _skinManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<RedDotComponent> _freeButtonRedDot;

    std::optional<engine::CancelSource> _cts, _effectCts, _noticeTextCts;
    engine::Ref<engine::Sequence> _noticeTextSequence;
    std::vector<std::function<void()>> onPopupClose;

    std::vector<const SkinDataSO*> _heroSkins;
    const SkinDataSO* _currentSkinData = nullptr;
    const SkinDataSO* _currentWeaponSkinData = nullptr;

    bool _isEffectSkipOn = false;
    bool _isFreeButtonActive = false, _isFreeCountdownActive = false;
    int32_t _remainAutoDrawCountValue = 0;
    bool _subscribed = false;
};

}  // namespace cb
