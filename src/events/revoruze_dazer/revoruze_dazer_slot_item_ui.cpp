/*
 * Draws one conveyor box from its own copy of a row and three flags: whether it has a row, whether
 * it is claimed and whether it stands at the action position. Bind and BindDummy set the first two
 * and redraw everything; SetClaimed and SetActionSlot redraw only the part they touch. A claim is
 * finished by PlayClaimAnimationAsync, which clears the cells after the opening. The last box
 * state asked for is remembered so that binding again does not restart the animation.
 */
#include "events/revoruze_dazer/revoruze_dazer_slot_item_ui.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "shop/purchase/iap_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(RevoruzeDazerAnimEventReceiver);
REGISTER_COMPONENT(RevoruzeDazerSlotItemUI, "_conveyorBoxAnimator", "_labelsNormal", "_labelsAction",
                   "_freeLabel", "_paidLabel", "_paidAmountText");

namespace {

// Keeps the division in PlayClaimAnimationAsync finite when the animator's speed is zero. At this
// floor a one-second clip would be waited on for 10000 seconds.
constexpr float kMinPlaySpeed = 0.0001f;

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// The handler is connected with this component as its owner, which is the key OnDestroy uses to
// take it off again.
void RevoruzeDazerAnimEventReceiver::Awake() {
    auto* animator = GetNode()->GetComponent<engine::Animator>();
    if (!animator) return;
    animator->onEvent.Connect(this, [this](const engine::AnimationEvent& event) {
        if (event.name == "OnEffectFinished") OnEffectFinished();
        if (event.name == "OnGradeVfxActivate") OnGradeVfxActivate();
    });
}

void RevoruzeDazerAnimEventReceiver::OnDestroy() {
    if (auto* animator = GetNode()->GetComponent<engine::Animator>()) animator->onEvent.DisconnectOwner(this);
}

// The transform is looked up once and kept; while none is found, the next call looks again.
engine::RectTransform* RevoruzeDazerSlotItemUI::Rect() {
    if (!_rect) _rect = GetNode()->GetComponent<engine::RectTransform>();
    return _rect;
}

// The row is copied, so later redraws do not read the caller's pointer. With no row the old copy
// stays in _data, and _hasData keeps it from being used. Both flags are set before the Apply and
// Refresh calls because those read them.
void RevoruzeDazerSlotItemUI::Bind(const RevoruzeDazerTableDataData* row, bool isClaimed) {
    _hasData = row != nullptr;
    if (row) _data = *row;
    _isClaimed = isClaimed;
    if (!row) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    ApplyBoxState();
    ApplyLabels();
    RefreshItemDisplays();
    RefreshBackground();
}

// With no row, ApplyBoxState chooses the end state whatever isClaimed says, and RefreshBackground
// hides both looks. Only the free label may remain, as long as the box is not claimed.
void RevoruzeDazerSlotItemUI::BindDummy(bool isClaimed) {
    _hasData = false;
    _isClaimed = isClaimed;
    GetNode()->SetActive(true);
    ApplyBoxState();
    SetShown(_freeLabel.Get(), !isClaimed);
    SetShown(_paidLabel.Get(), false);
    SetItemDisplaysActive(false);
    RefreshBackground();
}

// Changes the labels alone. The box state and the cells are left to PlayClaimAnimationAsync or to
// the next Bind.
void RevoruzeDazerSlotItemUI::SetClaimed(bool claimed) {
    _isClaimed = claimed;
    if (_hasData) {
        ApplyLabels();
        return;
    }
    SetShown(_freeLabel.Get(), !claimed);
    SetShown(_paidLabel.Get(), false);
}

void RevoruzeDazerSlotItemUI::SetActionSlot(bool isAction) {
    if (_isAction == isAction) return;
    _isAction = isAction;
    RefreshBackground();
}

// Asking for the state already recorded does nothing, so a box that is bound again while idle
// keeps its animation running instead of starting it over.
void RevoruzeDazerSlotItemUI::ApplyBoxState() {
    if (!_conveyorBoxAnimator) return;
    const std::string state = !_hasData || _isClaimed ? ANIM_END_STATE : ANIM_IDLE_STATE;
    if (state == _lastBoxState) return;
    _conveyorBoxAnimator->Play(state, 0);
    _lastBoxState = state;
}

// A paid row shows its store price, or its product id when the store gives no price.
void RevoruzeDazerSlotItemUI::ApplyLabels() {
    if (_isClaimed) {
        SetShown(_freeLabel.Get(), false);
        SetShown(_paidLabel.Get(), false);
        return;
    }
    SetShown(_freeLabel.Get(), _data.isFree);
    SetShown(_paidLabel.Get(), !_data.isFree);
    if (_data.isFree || !_paidAmountText) return;
    auto store = Managers::Find<IAPManager>();
    std::string price = store ? store->GetProductPrice(_data.LinkPID) : std::string();
    _paidAmountText->SetText(price.empty() ? _data.LinkPID : price);
}

// At most one look shows, and none for a claimed box or one without a row.
void RevoruzeDazerSlotItemUI::RefreshBackground() {
    const bool shown = _hasData && !_isClaimed;
    SetShown(_labelsAction.Get(), shown && _isAction);
    SetShown(_labelsNormal.Get(), shown && !_isAction);
}

// Cell i shows pair i, and pairs are counted by the shorter list: three currencies with two
// amounts fill two cells. A pair with no currency or an amount below 1 leaves its own cell hidden,
// without moving later pairs up. Pairs beyond the number of cells are not shown.
void RevoruzeDazerSlotItemUI::FillCells(std::vector<engine::Ref<ItemDisplayComponent>>& cells) {
    const size_t pairs = _hasData ? std::min(_data.currencyType.size(), _data.amount.size()) : 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]) continue;
        const bool valid = i < pairs && _data.currencyType[i] != ECurrencyType::None && _data.amount[i] >= 1;
        if (valid) cells[i]->SetupItem(_data.currencyType[i], _data.amount[i]);
        cells[i]->GetNode()->SetActive(valid);
    }
}

void RevoruzeDazerSlotItemUI::RefreshItemDisplays() {
    FillCells(_itemDisplaysNormal);
    FillCells(_itemDisplaysAction);
}

void RevoruzeDazerSlotItemUI::SetItemDisplaysActive(bool active) {
    for (auto* cells : {&_itemDisplaysNormal, &_itemDisplaysAction})
        for (auto& cell : *cells)
            if (cell) cell->GetNode()->SetActive(active);
}

// The opening's length is read once it has begun: the state it has entered, at the animator's pace.
engine::Task<> RevoruzeDazerSlotItemUI::PlayClaimAnimationAsync(bool skipAnimation) {
    if (!_conveyorBoxAnimator) co_return;
    // The reference is tested after each wait, because the box may be destroyed while the
    // coroutine is suspended.
    engine::Ref<RevoruzeDazerSlotItemUI> self(this);
    if (skipAnimation) {
        _conveyorBoxAnimator->Play(ANIM_END_STATE, 0);
        _lastBoxState = ANIM_END_STATE;
    } else {
        _conveyorBoxAnimator->SetTrigger(ANIM_OPEN_TRIGGER);
        // The trigger moves the animator to a state not recorded here. Forgetting the last state
        // makes the next ApplyBoxState play its choice instead of skipping it as unchanged.
        _lastBoxState.clear();
        co_await engine::NextFrame();
        if (!self || !_conveyorBoxAnimator) co_return;
        // A 1.2-second clip at speed 2 is waited on for 0.6 seconds.
        const float seconds =
            _conveyorBoxAnimator->CurrentClipLength() / std::max(_conveyorBoxAnimator->speed, kMinPlaySpeed);
        if (seconds > 0) co_await engine::RealDelay(seconds);
        if (!self) co_return;
    }
    // RefreshBackground hides the looks only if the box is marked claimed or has no row, so
    // SetClaimed(true) has to come before this point.
    SetItemDisplaysActive(false);
    RefreshBackground();
}

}  // namespace cb
