// The popup that stops a lost battle when a snake reaches the end of its path and offers to go on:
// how far the player got, one way to revive (an advert first, then a revival injection or 100
// gems, or a free revive in the first stage), the membership banners, and giving up. It decides
// nothing itself: the choice goes out as one OnClickAdContinue on the message broker, which the
// snake game-over flow and every snake act on.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class Slider;
class Tween;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

CB_ENUM(ECurrentReviveType, int32_t, Tutorial = 0, AD = 1, REVIVAL_COIN = 2, DIA = 3)

class GameRetryUI : public UIBase {
public:
    static constexpr int32_t MaxReviveCount = 2;
    static constexpr int32_t ReviveDiaCost = 100;
    static constexpr int32_t kFirstStageId = 2001;
    static constexpr float kRespawnSeconds = 1.1f;
    static constexpr float kProgressSeconds = 0.5f;

    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Button> _adAliveButton;
    engine::Ref<engine::UiImage> _adAliveIcon;
    engine::Ref<engine::UiText> _adAliveText;
    engine::Ref<engine::UiText> _adAliveRemainCount;
    engine::Ref<engine::UiText> _stopRateText;
    engine::Ref<engine::UiText> reviveDescText;
    engine::Ref<engine::Button> _giveUpButton;
    engine::Ref<engine::Button> _freeAliveButton;
    engine::Ref<engine::Animator> marineAnimator;
    engine::Ref<engine::Node> _revivePanel;
    engine::Ref<engine::UiText> _reviveCurrencyText;
    engine::Ref<engine::Node> _vipBanner;
    engine::Ref<engine::Button> _vipBannerButton;
    engine::Ref<engine::Node> _vvipBanner;
    engine::Ref<engine::Button> _vvipBannerButton;
    FIELDS(progressSlider, _adAliveButton, _adAliveIcon, _adAliveText, _adAliveRemainCount, _stopRateText,
           reviveDescText, _giveUpButton, _freeAliveButton, marineAnimator, _revivePanel, _reviveCurrencyText,
           _vipBanner, _vipBannerButton, _vvipBanner, _vvipBannerButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    engine::Task<> ShowGameRetryUI();
    void RetryForTutorial();
    engine::Task<> CompleteAction(ECurrentReviveType reviveType, bool isTutorial);
    void OnContinueAdButtonClicked();
    void OnGiveUpClicked();
    void OpenMembershipUI();

    ECurrentReviveType CurrentReviveType() const { return _currentReviveType; }

    // Revives left after `used`: 2 - used, 1 - used in the race tower.
    static int32_t RevivesLeft(int32_t used, bool raceTower);

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    // The opening's steps.
    void WireButtons();
    void ReadDeathCount(const UIParams& params);
    void ShowProgress();
    void ShowAdRevive();
    void ShowPaidRevive();
    void UpdateMembershipBanners();
    void UnlockAll();
    void ContinueByAdvert();
    void ContinueByRevivalCoin();
    void ContinueByGems();
    void OnAdCompleted();
    void Publish(bool retry, bool isTutorial, int32_t reviveCount);

    int32_t _currentAliveCount = 0;
    ECurrentReviveType _currentReviveType = ECurrentReviveType::AD;
    // One lock for all three buttons: the first decision of an opening is the only one.
    bool _isDecided = false;
    bool _isGivingUp = false;
    bool _published = false;
    bool _timeRestored = false;
    engine::Ref<engine::Tween> _progressTween;
};

}  // namespace cb
