// The LuckyRoll wheel on the event page, for both editions: one slot widget per slot row, a skin
// choice for every skin-box slot before a spin, and a single spin and a series of spins. The
// roulette service decides and pays each spin; the panel checks what a spin needs, turns the
// wheel, claims the guaranteed reward once it is due and shows the rewards in one popup.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "events/lucky_roll/lucky_roll_roulette_service.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LuckyRollManager;
class LuckyRollSlotItemUI;
class RedDotComponent;
class RouletteBoardView;
class RouletteController;
class RouletteProbabilityDataSO;

class LuckyRollRoulettePanel : public engine::Component {
public:
    static constexpr int32_t SingleSpinCost = 1;
    static constexpr int kWheelWaitMs = 10000;  // a wheel that never stops holds a spin no longer
    static constexpr int kResultPauseMs = 500;
    static constexpr int kSeriesPauseMs = 300;
    static constexpr int kUnselectedHighlightMs = 2000;

    engine::Ref<RouletteController> _rouletteController;
    engine::Ref<RouletteBoardView> _rouletteBoardView;
    engine::Ref<engine::Button> _spinButton, _multiSpinButton;
    engine::Ref<engine::UiImage> _spinButtonImage, _multiSpinButtonImage;
    engine::Ref<engine::UiText> _totalSpinCountText;
    std::vector<engine::Ref<LuckyRollSlotItemUI>> _slotItems;
    int32_t _multiSpinCount = 10;
    FIELDS(_rouletteController, _rouletteBoardView, _spinButton, _multiSpinButton, _spinButtonImage,
           _multiSpinButtonImage, _totalSpinCountText, _slotItems, _multiSpinCount)

    engine::Signal<const LuckyRollSpinResult&> OnSpinCompleted;
    engine::Signal<int32_t, ECurrencyType> OnSlotSkinSelected;
    engine::Signal<> OnRequestShowPackagePopup;
    // Declared for the host; this panel never raises it.
    engine::Signal<> OnRequestHighlightGuaranteedReward;

    LuckyRollRoulettePanel();
    void Initialize(LuckyRollManager* manager);
    void ReinitializeFromService();
    void RequestSkipOnce();
    void SetSkipAnimation(bool skip) { _skipAnimation = skip; }
    bool IsSpinning() const { return _isSpinning; }
    ECurrencyType SpinCostCurrency() const;
    void RefreshUI();
    std::vector<ECurrencyType> GetSelectedSkinBoxSkins() const;
    ECurrencyType GetFirstSelectedSkinBoxSkin() const;

private:
    void OnDestroy() override;
    void InitializeRouletteController();
    void GiveControllerItsParts();
    void PopulateRouletteDataFromService();
    void ApplySlotKeyPrefix();
    void SubscribeToSlotEvents();
    void UnsubscribeFromSlotEvents();
    void BindButtons();
    void ApplyRedDot();
    void RefreshSlots();
    void RefreshSpinButtons();
    void RefreshTotalSpinCount();
    void OnSlotItemSkinSelected(int32_t slotIndex, ECurrencyType skin);
    void OnSpinButtonClicked();
    void OnMultiSpinButtonClicked();
    bool TryHandleSpinConditions(int32_t requiredTickets);
    bool AllSkinBoxSlotsSelected() const;
    void HighlightUnselectedSkinBoxSlots();
    engine::Task<> HideSlotHighlightsAfterDelayAsync();
    void HideAllSlotHighlights();
    RouletteSkinChoices CollectSkinBoxSelections() const;
    engine::Task<> SpinAsync(int32_t ticketCount);
    engine::Task<> MultiSpinAsync(int32_t spinCount);
    engine::Task<> PlaySpinAnimationAsync(int32_t position);
    std::optional<RouletteObtained> TryAutoClaimGuaranteedReward();
    void ShowSpinResultHighlight(const LuckyRollSpinResult& result);
    void ShowRewardClaimPopup(const LuckyRollSpinResult& result,
                              const std::optional<RouletteObtained>& guaranteed);
    void ShowMultiSpinResults(const std::vector<LuckyRollSpinResult>& results,
                              const std::optional<RouletteObtained>& guaranteed);
    void OnRouletteResult(int32_t) {}
    void OnRouletteFinish() {}
    void EndSpin();

    std::shared_ptr<RouletteProbabilityDataSO> _rouletteProbabilityData;
    engine::Ref<LuckyRollManager> _luckyRollManager;
    LuckyRollRouletteService* _rouletteService = nullptr;
    engine::Ref<RedDotComponent> spinButtonRedDot, multiSpinButtonRedDot;
    bool _isSpinning = false;
    bool _skipAnimation = false;
    bool _skipRequested = false;
};

}  // namespace cb
