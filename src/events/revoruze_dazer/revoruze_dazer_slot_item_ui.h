// One box of the RevoruzeDazer conveyor: the row's reward cells in two looks (on the belt, and at
// the action position), its free or price label, and its box animation, which opens it on a claim.
#pragma once
#include <string>
#include <vector>

#include "core/data/table_converters.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Animator;
class Node;
class RectTransform;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

// The box animation's events, heard from the animator beside it; nothing needs to follow them.
class RevoruzeDazerAnimEventReceiver : public engine::Component {
public:
    void OnEffectFinished() {}
    void OnGradeVfxActivate() {}

private:
    void Awake() override;
    void OnDestroy() override;
};

class RevoruzeDazerSlotItemUI : public engine::Component {
public:
    static constexpr const char* ANIM_OPEN_TRIGGER = "Open";
    static constexpr const char* ANIM_END_STATE = "RevoruzeDazerConveyorSlot_End";
    static constexpr const char* ANIM_IDLE_STATE = "RevoruzeDazerConveyorSlot_Idle";

    engine::Ref<engine::Animator> _conveyorBoxAnimator;
    engine::Ref<engine::Node> _labelsNormal, _labelsAction, _freeLabel, _paidLabel;
    engine::Ref<engine::UiText> _paidAmountText;
    std::vector<engine::Ref<ItemDisplayComponent>> _itemDisplaysNormal, _itemDisplaysAction;
    FIELDS(_conveyorBoxAnimator, _labelsNormal, _labelsAction, _freeLabel, _paidLabel, _paidAmountText,
           _itemDisplaysNormal, _itemDisplaysAction)

    // A row, or none to hide the box.
    void Bind(const RevoruzeDazerTableDataData* row, bool isClaimed);
    // The empty box that has just left the action position.
    void BindDummy(bool isClaimed);
    void SetClaimed(bool claimed);
    void SetActionSlot(bool isAction);
    void RefreshItemDisplays();
    void SetItemDisplaysActive(bool active);
    // Opens the box, or puts it at once in its end state; done when the opening has played.
    engine::Task<> PlayClaimAnimationAsync(bool skipAnimation);

    const RevoruzeDazerTableDataData* Data() const { return _hasData ? &_data : nullptr; }
    bool IsClaimed() const { return _isClaimed; }
    engine::RectTransform* Rect();

private:
    void ApplyBoxState();
    void ApplyLabels();
    void RefreshBackground();
    void FillCells(std::vector<engine::Ref<ItemDisplayComponent>>& cells);

    RevoruzeDazerTableDataData _data;
    bool _hasData = false;
    bool _isClaimed = false;
    bool _isAction = false;
    engine::RectTransform* _rect = nullptr;
    std::string _lastBoxState;
};

}  // namespace cb
