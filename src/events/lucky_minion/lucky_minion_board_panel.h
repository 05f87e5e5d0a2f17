// The LuckyMinion board on the event page: a ring of cells, one per slot row, a light that chases
// around it onto the won cell, a single spin and a series of spins with one popup for the series,
// the featured minion's preview and name, and the refusals that send the player to the ticket
// packages or to the waiting guarantee. The roulette service decides and pays every spin.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "events/kit/light_chase_schedule.h"
#include "events/lucky_minion/lucky_minion_roulette_service.h"

namespace engine {
class Button;
class Toggle;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LuckyMinionBoardSlotUI;
class LuckyMinionManager;
class MinionPreviewRenderer;
class RedDotComponent;

class LuckyMinionBoardPanel : public engine::Component {
public:
    static constexpr int32_t SingleSpinCost = 1;
    static constexpr const char* MINION_PIECE_NAME_PREFIX = "MinionPiece_";
    static constexpr const char* MINION_PIECE_NAME_SUFFIX = "_name";
    static constexpr int kResultPauseMs = 500;
    static constexpr int kSeriesPauseMs = 300;
    // The reward popup's line under its title, as the event writes it.
    static constexpr const char* kResultSound = "VictoryResult";

    std::vector<engine::Ref<LuckyMinionBoardSlotUI>> _boardSlots;  // in ring order
    engine::Ref<engine::Button> _spinButton, _multiSpinButton;
    engine::Ref<engine::UiImage> _spinButtonImage, _multiSpinButtonImage;
    engine::Ref<engine::UiText> _spinCostText, _multiSpinCostText, _totalSpinCountText, _minionNameText;
    engine::Ref<MinionPreviewRenderer> _minionPreviewRenderer;
    engine::Ref<engine::Toggle> _skipAnimationToggle;
    float _initialInterval = 0.05f;
    float _finalInterval = 0.4f;
    int32_t _minCycles = 3;
    int32_t _maxCycles = 4;
    float _minDuration = 3;
    float _maxDuration = 4;
    int32_t _multiSpinCount = 10;
    bool _useMinionRotation = true;
    int32_t _featuredMinionId = 0;
    FIELDS(_boardSlots, _spinButton, _multiSpinButton, _spinButtonImage, _multiSpinButtonImage, _spinCostText,
           _multiSpinCostText, _totalSpinCountText, _minionNameText, _minionPreviewRenderer,
           _skipAnimationToggle, _initialInterval, _finalInterval, _minCycles, _maxCycles, _minDuration,
           _maxDuration, _multiSpinCount, _useMinionRotation, _featuredMinionId)

    // A spin, or a series with its last result.
    engine::Signal<const LuckyMinionSpinResult&> OnSpinCompleted;
    // Too few tickets: the host opens the ticket packages.
    engine::Signal<> OnRequestShowPackagePopup;

    // Binds the board to the manager's roulette; called again on every show.
    void Initialize(LuckyMinionManager* manager);
    void RefreshUI();
    // The rest of the running spin without animation.
    void RequestSkipOnce();
    void SetFeaturedMinionId(int32_t minionId);
    bool IsSpinning() const { return _isSpinning; }
    int32_t FeaturedMinionId() const { return _featuredMinionId; }

    // The chase of one spin, drawn from the tuning: laps and duration.
    LightChaseSchedule MakeChaseSchedule(int32_t target) const;
    // The position of the first cell that shows that slot, else the slot clamped to the cells.
    int32_t FindBoardSlotIndexByData(int32_t slotIndex) const;

private:
    void OnDestroy() override;
    void SetupBoardSlots();
    void RefreshSlots();
    void BindButtons();
    void ApplyRedDot();
    void RefreshSpinButtons();
    void ShowMinionPreview();
    void HandleMinionChanged(int32_t minionId);
    void OnSpinButtonClicked();
    void OnMultiSpinButtonClicked();
    bool TryHandleSpinConditions(int32_t requiredTickets);
    engine::Task<> HandleSingleSpinAsync();
    engine::Task<> HandleMultiSpinAsync();
    // False when the chase was cancelled.
    engine::Task<bool> PlayBoardAnimationAsync(int32_t target, engine::CancelToken token);
    void PlayRewardVFXOnSlot(int32_t position);
    void ResetAllSlotStates();
    void ShowRewardClaimPopup(const LuckyMinionSpinResult& result);
    void ShowMultiSpinResults(const std::vector<LuckyMinionSpinResult>& results);
    engine::CancelToken GetAnimationToken();
    void CancelAnimation();
    void OnSkipToggleChanged(bool isOn);
    void OnBoardSlotClicked(LuckyMinionBoardSlotUI* cell);
    void EndSpin();

    engine::Ref<LuckyMinionManager> _manager;
    LuckyMinionRouletteService* _rouletteService = nullptr;
    engine::Ref<RedDotComponent> _spinButtonRedDot, _multiSpinButtonRedDot;
    bool _isSpinning = false;
    bool _skipRequested = false;
    std::optional<engine::CancelSource> _animationCts;
    int32_t _lastNameMinionId = -1;
};

}  // namespace cb
