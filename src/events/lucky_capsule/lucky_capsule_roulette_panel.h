// The capsule machine of the LuckyCapsule page: a grid of reward slots, a lever for one spin and
// one for ten, and the dispenser. The roulette service spends, draws and grants before anything
// moves; the machine checks what a spin needs, pulls the lever, drops a capsule and shows the
// rewards. The drawn slot is not marked: the popup shows the outcome.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "events/lucky_capsule/lucky_capsule_roulette_service.h"

namespace engine {
class Animator;
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LuckyCapsuleManager;
class LuckyCapsuleSlotItemUI;
class RedDotComponent;

// Plays one of four drops on "Random_Int" 1 to 4 and returns to idle on 0. Every wait is bounded,
// so an animator that never moves holds a spin no longer than its clip and a second.
class LuckyCapsuleDispenser : public engine::Component {
public:
    static constexpr const char* RandomIntParameter = "Random_Int";
    static constexpr double kStartWaitSeconds = 0.5;
    static constexpr double kReturnSlackSeconds = 1;

    engine::Ref<engine::Animator> _animator;
    FIELDS(_animator)

    engine::Task<> PlayDispenseAnimation(std::function<bool()> isSkipRequested, engine::CancelToken token);
};

class LuckyCapsuleRoulettePanel : public engine::Component {
public:
    static constexpr int32_t MultiSpinCount = 10;
    static constexpr float kLeverSeconds = 0.5f;
    static constexpr int kUnselectedHighlightMs = 2000;

    engine::Ref<engine::Button> _spinButton, _multiSpinButton;
    engine::Ref<engine::UiImage> _spinButtonImage, _multiSpinButtonImage;
    engine::Ref<engine::UiText> _totalSpinCountText;
    engine::Ref<engine::Node> _singleLeverTransform, _multiLeverTransform;
    engine::Ref<LuckyCapsuleDispenser> _dispenser;
    std::vector<engine::Ref<LuckyCapsuleSlotItemUI>> _slots;
    engine::Ref<engine::Node> _spinRedDotParent, _multiSpinRedDotParent;
    FIELDS(_spinButton, _multiSpinButton, _spinButtonImage, _multiSpinButtonImage, _totalSpinCountText,
           _singleLeverTransform, _multiLeverTransform, _dispenser, _slots, _spinRedDotParent,
           _multiSpinRedDotParent)

    engine::Signal<> OnSpinCompleted;
    engine::Signal<int32_t, ECurrencyType> OnSlotSkinSelected;
    engine::Signal<> OnRequestShowPackagePopup;

    void Initialize(LuckyCapsuleManager* manager);
    void ReinitializeSlots();
    bool IsSpinning() const { return _isSpinning; }
    void SetSkipAnimation(bool skip) { _skipAnimation = skip; }
    void RequestSkipOnce() {
        if (_isSpinning) _skipRequested = true;
    }
    void RefreshUI();

private:
    void OnDestroy() override;
    void InitializeSlots();
    void UnsubscribeSlots();
    void ApplyRedDot();
    void RefreshSpinButtons();
    void RefreshTotalSpinCount();
    void OnSlotItemSkinSelected(int32_t slotIndex, ECurrencyType skin);
    void OnSpinButtonClicked();
    void OnMultiSpinButtonClicked();
    bool TryHandleSpinConditions(int32_t count);
    bool AllSkinBoxSlotsSelected() const;
    void HighlightUnselectedSkinBoxSlots();
    engine::Task<> HideSlotHighlightsAfterDelayAsync();
    void HideAllSlotHighlights();
    RouletteSkinChoices GetSkinBoxSelections() const;
    bool IsSkipEnabled() const;
    engine::Task<> SpinAsync(int32_t ticketCount);
    engine::Task<> MultiSpinAsync(int32_t spinCount);
    // The lever named by `multi`, then the dispenser.
    engine::Task<> PlayCapsuleAnimation(bool multi, engine::CancelToken token);
    engine::Task<> ShowRewardClaimPopupAsync(RouletteObtained rewards, RouletteChips chips,
                                             RouletteEquipment equipment);
    void EndSpin();

    engine::Ref<LuckyCapsuleManager> _manager;
    LuckyCapsuleRouletteService* _service = nullptr;
    engine::Ref<RedDotComponent> _spinRedDot, _multiSpinRedDot;
    engine::CancelSource _destroyCancel;
    bool _isSpinning = false;
    bool _skipAnimation = false;
    bool _skipRequested = false;
};

}  // namespace cb
