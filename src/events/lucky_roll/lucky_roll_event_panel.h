// The LuckyRoll page of the event hub, for both editions: the page takes the edition of the row it
// is given. It shows the event's remaining time, the wheel (LuckyRollRoulettePanel), the track of
// rewards by spins, the preview of the guaranteed reward's skins, six buttons to the event's other
// screens, the skip setting and a two-line ticker of other players' notable wins. The rules live in
// LuckyRollManager and its services; the page shows them and passes the player's actions on.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/templates/template_ref.h"
#include "events/kit/event_page_parts.h"
#include "events/kit/ticket_roulette_page.h"
#include "events/lucky_roll/lucky_roll_roulette_service.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Sequence;
class Slider;
class Toggle;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LuckyRollManager;
class LuckyRollProgressRewardItemUI;
class LuckyRollRoulettePanel;
class RedDotComponent;
class SkinDataSO;
class UIHeroSkinDisplay;
struct UnitSkinDataSO;

class LuckyRollEventPanel : public TicketEventPage<LuckyRollEventPanel, LuckyRollManager> {
public:
    static constexpr int32_t kPriority = 70;
    static constexpr double SkinCycleInterval = 3.0;
    static constexpr float kNoticeOffset = 120;

    // The page's buttons.
    engine::Ref<engine::Button> _shopButton, _questButton, _passButton, _exchangeButton, _tutorialButton,
        _rewardInfoButton, _claimAllProgressButton;
    engine::Ref<RedDotComponent> _questRedDot, _shopRedDot, _passRedDot;
    engine::Ref<engine::UiText> _remainingTimeText, _titleText;
    engine::Ref<engine::Node> _topCurrencyBox;
    engine::Ref<LuckyRollRoulettePanel> _roulettePanel;
    engine::Ref<engine::Toggle> _skipAnimationToggle;
    engine::Ref<engine::UiText> _rewardNoticeText1, _rewardNoticeText2;
    // The track of rewards by spins.
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::UiText> _progressText;
    engine::Ref<engine::ScrollView> _progressScrollRect;
    engine::Ref<engine::Node> _progressRewardContainer;
    engine::TemplateRef _progressRewardItemTemplate;
    engine::Ref<TicketProgressRewardItemUI> _lastProgressRewardItem;
    // The guaranteed reward's section.
    engine::Ref<engine::Node> _guaranteedRewardRoot;
    engine::Ref<engine::UiText> _guaranteedSpinsRemainingText, _guaranteedSkinNameText;
    engine::Ref<UIHeroSkinDisplay> _guaranteedHeroSkinDisplay;
    engine::Ref<engine::UiImage> _guaranteedUnitSkinDisplay;
    engine::Ref<engine::Node> _guaranteedUnitSkinRoot;
    engine::Ref<engine::UiImage> _guaranteedWeaponSkinImage;
    engine::Ref<engine::Node> _touchToClaimObject, _fingerIndicator;
    engine::Ref<engine::Button> _guaranteedCenterButton;
    engine::Ref<engine::Node> _guaranteedClaimVFX;
    FIELDS(_shopButton, _questButton, _passButton, _exchangeButton, _tutorialButton, _rewardInfoButton,
           _claimAllProgressButton, _questRedDot, _shopRedDot, _passRedDot, _remainingTimeText, _titleText,
           _topCurrencyBox, _roulettePanel, _skipAnimationToggle, _rewardNoticeText1, _rewardNoticeText2,
           _progressSlider, _progressText, _progressScrollRect, _progressRewardContainer,
           _progressRewardItemTemplate, _lastProgressRewardItem, _guaranteedRewardRoot,
           _guaranteedSpinsRemainingText, _guaranteedSkinNameText, _guaranteedHeroSkinDisplay,
           _guaranteedUnitSkinDisplay, _guaranteedUnitSkinRoot, _guaranteedWeaponSkinImage,
           _touchToClaimObject, _fingerIndicator, _guaranteedCenterButton, _guaranteedClaimVFX)

    // The edition of its row; LuckyRoll without one.
    EEventType EventType() const override {
        return Schedule() ? Schedule()->eventType : EEventType::LuckyRoll;
    }
    int32_t Priority() const override { return kPriority; }
    engine::Task<> InitializeAsync(EventScheduleRef schedule);
    engine::Task<> ShowAsync() override;
    void Hide() override;

    ECurrencyType DisplayedSkinCurrency() const { return _currentDisplayedSkinCurrency; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool IsSecondEdition() const;
    const char* BadgePrefix() const;
    void BindButtons();
    void SetupRedDots();
    void SubscribeToCollaborators();
    void UnsubscribeFromCollaborators();
    void RebindRouletteService();
    void StopLoops();
    void OpenScreen(const char* firstEdition, const char* secondEdition);

    void OnShopButtonClicked();
    void OnQuestButtonClicked();
    void OnPassButtonClicked();
    void OnExchangeButtonClicked();
    void OnTutorialButtonClicked();
    void OnRewardInfoButtonClicked();
    void OnSkipToggleChanged(bool isOn);
    void OnServiceSpinCompleted(const LuckyRollSpinResult& result);
    void OnPanelSpinCompleted(const LuckyRollSpinResult& result);
    void OnSlotSkinSelected(int32_t, ECurrencyType) {}
    void OnRequestShowPackagePopup();

    // The ticker of notable wins, started again with each new list.
    void RestartNoticeTicker();
    void TryShowTutorialPopup();
    engine::Task<> CheckPreviousSeasonRewardAsync();

    // The track of rewards by spins.
    TicketRoulette* PageRoulette() const override { return _rouletteService; }

    // The guaranteed reward's section.
    void RefreshGuaranteedRewardUI();
    void RefreshGuaranteedSpinsRemainingText();
    void HighlightGuaranteedReward();
    void LoadAvailableSkins();
    const SkinDataSO* FindMatchingWeaponSkin(const SkinDataSO* heroSkin) const;
    const SkinDataSO* WeaponFor(const SkinDataSO* heroSkin) const;
    void ApplyHeroSkinPreview(const SkinDataSO* heroSkin);
    void ApplyUnitSkinPreview(const UnitSkinDataSO* unitSkin);
    void ApplyWeaponSkinPreview(const SkinDataSO* weaponSkin);
    void UpdateGuaranteedSkinNameText(ECurrencyType currency);
    void StartSkinCycleLoop();
    void StopSkinCycleLoop();
    engine::Task<> SkinCycleLoopAsync(engine::CancelToken token);
    engine::Task<> UpdateSkinWithTweenAsync(int32_t heroSkinId, int32_t unitSkinIndex, int32_t weaponSkinId,
                                            engine::CancelToken token);
    engine::Node* UnitTarget() const;
    void OnGuaranteedCenterButtonClicked();
    void ShowSkinDetailPopup(ECurrencyType currency);

    LuckyRollRouletteService* _rouletteService = nullptr;
    engine::Ref<engine::UiGroup> _alphaGroup;
    engine::CancelSource _skinCycleCancel;
    std::vector<const SkinDataSO*> _availableHeroSkins, _availableWeaponSkins;
    std::vector<const UnitSkinDataSO*> _availableUnitSkins;
    ECurrencyType _currentDisplayedSkinCurrency = ECurrencyType::None;
    engine::Vec2 _heroDisplayOriginalScale{1, 1};
};

// The second edition's page, which adds nothing.
class LuckyRoll2EventPanel : public LuckyRollEventPanel {};

}  // namespace cb
