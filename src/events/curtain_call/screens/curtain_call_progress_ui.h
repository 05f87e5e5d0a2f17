// The CurtainCall point bar on the event page, which fills towards the next milestone, claims the
// milestones reached on its own and shows what they gave; and the grid of every milestone in the
// reward list popup, which keeps cells only for the rows in view.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class ScrollView;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// Forward declarations are enough here because these types are named only inside Ref, shared_ptr
// and pointers. Code that calls into one of them has to include its full header.
class Chip;
class CurtainCallManager;
class Equipment;
class CurtainCallMiniGameService;
class CurtainCallProgressService;
class ItemDisplayComponent;

// Takes the bar from one point value to another. The moving steps are Tasks that receive a
// CancelToken, and the source behind a run is kept in _progressAnimCts. The three service
// references, the last point and that source are run-time state and stay out of FIELDS.
class CurtaincallProgressUI : public engine::Component {
public:
    // Starting value of _progressMaxPoint, which is listed in FIELDS.
    static constexpr int32_t DefaultProgressMaxPoint = 1000;
    static constexpr int32_t kEmptyTargetMax = 100;
    static constexpr float kMinAnimSeconds = 0.01f;
    // In milliseconds, unlike kMinAnimSeconds, so the two cannot be added or compared without
    // converting one of them.
    static constexpr int kNextSegmentPauseMs = 500;

    engine::Ref<engine::Slider> _progressBar;
    engine::Ref<engine::UiText> _progressText;
    int32_t _progressMaxPoint = DefaultProgressMaxPoint;
    float _progressAnimDuration = 1;
    engine::Ref<ItemDisplayComponent> _firstRewardIcon;
    FIELDS(_progressBar, _progressText, _progressMaxPoint, _progressAnimDuration, _firstRewardIcon)

    void RefreshUI();
    // Public, as RefreshUI is, so code outside the class can report a new point value.
    void HandlePointChanged(int32_t newPoint);
    // "{0}/{1}" with the point shown rounded, halves to the even neighbour.
    static std::string ProgressText(float point, int32_t max);

private:
    void OnEnable() override;
    void OnDisable() override;
    void InitializeService();
    void UpdateProgressBar();
    void UpdateFirstClaimableReward();
    void CheckAndClaimPendingRewards();
    void ShowRewardPopup(const engine::OrderedMap<ECurrencyType, int32_t>& rewards,
                         const std::vector<std::shared_ptr<Chip>>& chips,
                         const std::vector<std::shared_ptr<Equipment>>& equipment);
    // Returns void, so a caller cannot wait for the movement to end; the awaitable part is
    // RunProgressAnimationAsync.
    void AnimateProgress(int32_t from, int32_t to, int32_t max);
    void StopAnimation();
    // The token is taken by value, so a run keeps its own copy across suspensions and does not
    // depend on _progressAnimCts still holding the source it came from.
    engine::Task<> RunProgressAnimationAsync(int32_t from, int32_t to, int32_t max,
                                             engine::CancelToken token);
    engine::Task<> HandleProgressComplete(int32_t point, engine::CancelToken token);
    void SetText(float point, int32_t max);
    void OnClickItem(ECurrencyType type, int amount);

    engine::Ref<CurtainCallManager> _ccManager;
    engine::Ref<CurtainCallProgressService> _progressService;
    engine::Ref<CurtainCallMiniGameService> _miniGameService;
    // Empty when there is no source to cancel, so it has to be tested before use.
    std::optional<engine::CancelSource> _progressAnimCts;
    int32_t _lastPoint = 0;
};

// One milestone of the grid: its points, its reward, dimmed once claimed, lit while it can be.
class CurtaincallProgressRewardSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _reqStageText;
    engine::Ref<ItemDisplayComponent> _itemDisplayComponent;
    engine::Ref<engine::Node> _dimmedImage, _highlightImage;
    engine::Ref<engine::Button> _button;
    FIELDS(_reqStageText, _itemDisplayComponent, _dimmedImage, _highlightImage, _button)

    void Setup(int32_t index, int32_t reqStage, ECurrencyType currencyType, int32_t amount, bool isClaimable,
               bool isClaimed, bool isRepeatable, std::function<void(int32_t)> onClicked);
    // Reads 0 until another index is stored, so 0 alone does not show that the slot was set up.
    int32_t Index() const { return _index; }

private:
    void OnDestroy() override;
    int32_t _index = 0;
    // Calling an empty std::function throws, so a slot without a handler must not invoke it.
    std::function<void(int32_t)> _onClicked;
};

class CurtaincallProgressRewardRecycleView : public engine::Component {
public:
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<engine::RectTransform> _content, _viewport;
    float _paddingLeft = 63;
    float _paddingTop = 8;
    // With the defaults, four cells and the three gaps between them take 4 * 241 + 3 * 53 = 1123
    // units, or 1186 with the left padding. One row and the gap below it take 306 + 62 = 368.
    engine::Vec2 _cellSize{241, 306};
    engine::Vec2 _spacing{53, 62};
    int32_t _columnCount = 4;
    engine::TemplateRef _cellTemplate;
    FIELDS(_scrollRect, _content, _viewport, _paddingLeft, _paddingTop, _cellSize, _spacing, _columnCount,
           _cellTemplate)

    void Init(CurtainCallProgressService* progressService, std::function<void(int32_t)> onSlotClicked);
    void SetData(int32_t totalItemCount);
    void Refresh();
    void CleanUp();
    int32_t PlacedCount() const { return static_cast<int32_t>(_activeSlots.size()); }
    // Counts placed and waiting cells together, so a cell must be in exactly one of the two
    // containers. One held in both would be counted twice, and one held in neither would be
    // missed.
    int32_t CellCount() const { return static_cast<int32_t>(_activeSlots.size() + _slotPool.size()); }

private:
    void OnDestroy() override;
    void OnScroll(engine::Vec2 position);
    void UpdateVisibleItems();
    CurtaincallProgressRewardSlot* GetFromPool();
    void ReturnToPool(CurtaincallProgressRewardSlot* slot);
    void SetupSlot(CurtaincallProgressRewardSlot* slot, int32_t itemIndex);

    int32_t _totalItemCount = 0;
    std::function<void(int32_t)> _onSlotClicked;
    engine::Ref<CurtainCallProgressService> _progressService;
    std::deque<engine::Ref<CurtaincallProgressRewardSlot>> _slotPool;
    // Holds at most one slot for a key and iterates in ascending key order.
    std::map<int32_t, engine::Ref<CurtaincallProgressRewardSlot>> _activeSlots;
    bool _initialized = false;
};

// Every milestone of the season in a grid; a press claims all that can be claimed.
class CurtaincallRewardListPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<CurtaincallProgressRewardRecycleView> _recycleView;
    FIELDS(_closeButton, _backgroundCloseButton, _recycleView)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    // The signature fits the callback that the recycle view's Init takes as onSlotClicked.
    void OnRewardSlotClicked(int32_t index);
    void OnClickClose();

    engine::Ref<CurtainCallManager> _ccManager;
    engine::Ref<CurtainCallProgressService> _progressService;
};

}  // namespace cb
