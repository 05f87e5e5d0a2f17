// The BurgerPyramid playing field: four floor rows of slots under the top floor's target, the
// spins left to the current floor's pity, the season's count, and a single spin and a series of
// spins. The manager decides each spin; the panel scans the spun floor's slots, lights the won one,
// shows the reward and rebuilds the pyramid. The skip setting drops every spin's animation, a skip
// request the rest of the running one.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/app/random.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "events/burger_pyramid/burger_pyramid_roulette_service.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BurgerPyramidFloorRowUI;
class BurgerPyramidManager;
class BurgerPyramidSlotItemUI;
class BurgerPyramidTargetDisplayComponent;
class RedDotComponent;

class BurgerPyramidRoulettePanel : public engine::Component {
public:
    static constexpr int32_t kRowFloors = 4;  // the top floor has no row
    static constexpr int kResultPauseMs = 500;
    static constexpr int kSeriesResultPauseMs = 300;
    static constexpr int kSeriesGapMs = 200;
    static constexpr int kNoScanPauseMs = 300;
    static constexpr int kScanStepGrowthMs = 10;
    static constexpr const char* kStartSound = "3_RouletteStart";
    static constexpr const char* kResultSound = "VictoryResult";

    engine::Ref<engine::Button> _spinButton, _multiSpinButton;
    engine::Ref<engine::UiImage> _spinButtonImage, _multiSpinButtonImage;
    engine::Ref<engine::UiText> _totalSpinCountText;
    engine::Ref<BurgerPyramidFloorRowUI> _floor1Row, _floor2Row, _floor3Row, _floor4Row;
    engine::Ref<BurgerPyramidTargetDisplayComponent> _targetDisplay;
    engine::Ref<engine::UiText> _floorPromotionText;
    int32_t _multiSpinCount = 10;
    int32_t _scanStepCount = 10;
    int32_t _scanStepDelayMs = 80;
    FIELDS(_spinButton, _multiSpinButton, _spinButtonImage, _multiSpinButtonImage, _totalSpinCountText,
           _floor1Row, _floor2Row, _floor3Row, _floor4Row, _targetDisplay, _floorPromotionText,
           _multiSpinCount, _scanStepCount, _scanStepDelayMs)

    // A presented spin, or a series with its last result.
    engine::Signal<const BurgerPyramidSpinResult&> OnSpinCompleted;

    void Initialize(BurgerPyramidManager* manager);
    void RefreshUI();
    // Lays the floor rows out at once, twice, so that nested rows settle before the first frame.
    void ForceRebuildPyramidLayout();
    void SetSkipAnimation(bool skip) { _skipAnimation = skip; }
    bool SkipAnimation() const { return _skipAnimation; }
    void RequestSkipOnce();
    bool IsSpinning() const { return _isSpinning; }
    BurgerPyramidFloorRowUI* GetFloorRow(int32_t floor) const;
    // The shown slots of a floor's row, none for the top floor.
    const std::vector<BurgerPyramidSlotItemUI*>* FloorSlots(int32_t floor) const;

    // The rewards a spin shows: the floor advance's grant, else what a kit or box became, else the
    // slot's own; none for a skin-box target not yet chosen.
    static BurgerPyramidObtained RewardsOf(const BurgerPyramidSpinResult& result);
    static const char* SpinErrorKey(const std::string& reason);

private:
    void OnDestroy() override;
    void RefreshSlotItems();
    void RefreshSpinButtons();
    void RefreshFloorPromotionText();
    bool IsTargetClaimedOrPending() const;
    void OnSpinClicked();
    void OnMultiSpinClicked();
    bool CheckTickets(int32_t required);
    engine::Task<> SpinSingleAsync();
    engine::Task<> SpinMultiAsync();
    engine::Task<> PresentSpinAsync(int32_t wonSlot, int32_t spinFloor, int pauseMs);
    engine::Task<> PlayScanAnimationAsync(int32_t spinFloor);
    void ShowResultHighlight(int32_t wonSlot, int32_t spinFloor);
    void HideAllHighlights();
    void ShowRewardPopup(const BurgerPyramidSpinResult& result);
    void ShowMultiSpinResults(const std::vector<BurgerPyramidSpinResult>& results);
    void ShowSpinError(const std::string& reason);
    void EndSpin();

    engine::Ref<BurgerPyramidManager> _manager;
    engine::Ref<RedDotComponent> _spinButtonRedDot, _multiSpinButtonRedDot;
    bool _isSpinning = false;
    bool _skipAnimation = false;
    bool _skipRequested = false;
    std::map<int32_t, std::vector<BurgerPyramidSlotItemUI*>> _floorSlotMap;
    // The scan's own sequence, so that its hops leave the game's shared draws alone.
    static constexpr uint64_t kScanStream = 0x6275726765ULL;
    engine::Random _scanRandom = engine::Random::OnLaunchSeed(kScanStream);
};

}  // namespace cb
