// The reward of a roulette chest: no choice between cards, but a batch drawn at once for the units
// on the field and shown as the results of a five-reel slot machine (fixed before the reels move).
// Up to three rerolls, each paid by an advert, draw a new and larger batch; the confirmation grants
// every result card, flies each to the slot it affects and closes. The battle stands still
// meanwhile, and every wait and tween runs on real time.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class Sequence;
class Tween;
class UiText;
}  // namespace engine

namespace cb {

struct CardDataSO;
class AudioManager;
class CardManager;
class RaceTowerCardDetailPanelView;
class RaceTowerRouletteItemUI;
struct UnitSlotState;
class RewardedAdManager;
class SlotMachineItemUI;
class UnitSlotComponent;

class RaceTowerSpecialCardSelectionUI : public UIBase {
public:
    static constexpr int MaxAdRerolls = 3;
    static constexpr const char* AD_PLACEMENT_KEY = "roulette_chest_reroll";
    static constexpr const char* KEY_REMAINING_REFRESH_COUNT = "refresh_count_format";
    static constexpr const char* KEY_ROULLETE_GIUDE = "racetower_rouletteDesc";
    static constexpr int kSpawnSlotOrder[] = {2, 0, 4, 1, 3};
    static constexpr int kSpinEndEffectMs = 1500;
    static constexpr int kClosePauseMs = 300;

    // ---- Tuning, set on the layout
    float _itemHeight = 180;
    float _itemSpacing = 10;
    float _slotStaggerDelaySeconds = 0.12f;
    float _spinDuration = 1.7f;
    float _spinEffectStopEarlySeconds = 0.3f;
    int _spinScrollCycles = 3;
    float _snapDuration = 0.4f;

    // ---- Set in the layout
    engine::Ref<engine::Animator> _slotAnimator;
    engine::Ref<engine::Node> _unitSlotsContainer;
    std::vector<engine::Ref<UnitSlotComponent>> _unitSlotComponents;
    std::vector<engine::Ref<SlotMachineItemUI>> _slotItems;
    std::string _emptySlotSprite;
    engine::Ref<engine::Button> _watchAdButton;
    engine::Ref<engine::UiText> _adRemainingText;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::UiText> _refreshFixCountText;
    engine::Ref<engine::UiText> _title;
    engine::Ref<RaceTowerCardDetailPanelView> _cardDetailPanel;
    engine::Ref<engine::Node> _VFX_onAllSlotSpinning;
    engine::Ref<engine::Node> _VFX_onSpinEnd;
    std::string _spinSoundClip;
    std::string _allSpinSoundClip;
    std::string _spinEndClip;
    std::string _snapSoundClip;
    std::string _cardInfoOpenClip;
    std::string _cardInfoCloseClip;
    FIELDS(_itemHeight, _itemSpacing, _slotStaggerDelaySeconds, _spinDuration, _spinEffectStopEarlySeconds,
           _spinScrollCycles, _snapDuration, _slotAnimator, _unitSlotsContainer, _unitSlotComponents,
           _slotItems, _emptySlotSprite, _watchAdButton, _adRemainingText, _confirmButton,
           _refreshFixCountText, _title, _cardDetailPanel, _VFX_onAllSlotSpinning, _VFX_onSpinEnd,
           _spinSoundClip, _allSpinSoundClip, _spinEndClip, _snapSoundClip, _cardInfoOpenClip,
           _cardInfoCloseClip)

    void Opened(const UIParams& params) override;

    bool CanReroll() const { return _adRerollCount < MaxAdRerolls; }
    void ConsumeReroll() { _adRerollCount = std::min(_adRerollCount + 1, MaxAdRerolls); }
    int AdRerollCount() const { return _adRerollCount; }
    static int MaxAdRerollCount() { return MaxAdRerolls; }
    float ItemStep() const { return _itemHeight + _itemSpacing; }
    // One or two cards without a reroll; at least 3, 4, 5 after one, two, three.
    int CalculateRouletteCardCount();
    int GetNextRerollMinCardCount() const;
    const std::vector<const CardDataSO*>& PendingCards() const { return _pendingCardData; }
    bool IsAnimating() const { return _isAnimating; }
    // Whether the player still sees it move: its reels spin (each waits its turn between tweens), or
    // the shine of their stop holds on by the clock a moment after the last reel has landed.
    bool IsInMotion() const;
    bool IsClosing() const { return _isClosing; }

    void OnConfirmButtonClicked();
    void OnWatchAdButtonClicked();
    void OnRouletteItemClicked(RaceTowerRouletteItemUI* item);
    void OnCardDetailPanelClosed();

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;

    void ShowUnitSlots();
    void RefreshSlots();
    void CancelSpin();
    void SetItemsClickable(bool clickable);
    void UpdateAdButton();
    engine::Task<> SpinAllSlotsAsync(engine::CancelToken token);
    void LayOutReel(int reel);
    float PrepareSlotForRefresh(int reel);
    float PrepareFirstSpin(size_t reel);
    engine::Task<> SpinSingleSlotAsync(int reel, float extraDistance, engine::CancelToken token);
    void StopSpinEffectsBeforeTheEnd(int reel);
    engine::Tween* StartReelScroll(int reel, float extraDistance);
    engine::Sequence* SnapReel(int reel, float offset);
    void ScrollReel(int reel, float delta);
    void DressItem(int reel, RaceTowerRouletteItemUI& item, bool isResult);
    engine::Task<> SpinEndEffectAsync(engine::CancelToken token);
    void ApplyReroll();
    engine::Task<> GrantCardsAndClose();
    void StopTouchesForClosing();
    std::vector<UnitSlotState> CaptureSlotStates() const;
    void SparkleChangedSlots(const std::vector<UnitSlotState>& before);
    int GetTargetSlotIndex(const CardDataSO* card) const;
    std::optional<engine::Vec2> StoppedCardPosition(size_t reel) const;
    // The card at `cardIndex` of the batch, from a point of the world to its slot.
    engine::Task<> PlayCardFlyToSlotAsync(int cardIndex, engine::Vec2 startWorld, int slot);
    void PlaySound(const std::string& clip) const;

    int _adRerollCount = 0;
    int _currentCardCount = 0;
    std::vector<const CardDataSO*> _pendingCardData;
    bool _batchDrawn = false;
    struct Reel {
        int targetCardIndex = 0;
        bool hasSpun = false;
        int resultItemIndex = 0;
        std::vector<const CardDataSO*> fillerCards;
        int fillerIndex = 0;
        engine::Ref<engine::Tween> scroll;
    };
    std::vector<Reel> _reels;
    bool _isAnimating = false;
    bool _isProcessingAd = false;
    bool _isClosing = false;
    std::shared_ptr<engine::CancelSource> _spinCts;
    std::shared_ptr<engine::CancelSource> _spinEndVfxCts;
    engine::Ref<CardManager> _cardManager;
    engine::Ref<RewardedAdManager> _rewardedAdManager;
};

}  // namespace cb
