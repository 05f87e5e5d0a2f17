/*
 * Turns presses on the row's two buttons into the callbacks its owner assigns, and switches a
 * cell's lock mark. Each callback is looked up at press time, so an owner may set it after Awake,
 * and an empty one makes the press do nothing.
 */
#include "modes/vanguard/screens/vanguard_lineup_row.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace cb {

REGISTER_COMPONENT(VanguardLineupRow, "_enemyIcon", "_enemyButton", "_cardInfoButton");

void VanguardLineupRow::Awake() {
    if (_enemyButton)
        _enemyButton->onClick.Connect(this, [this] {
            if (OnEnemyClicked) OnEnemyClicked();
        });
    if (_cardInfoButton)
        _cardInfoButton->onClick.Connect(this, [this] {
            if (OnCardInfoClicked) OnCardInfoClicked();
        });
}

void VanguardLineupRow::OnDestroy() {
    // Clearing the callbacks lets go of whatever their closures captured.
    OnEnemyClicked = nullptr;
    OnCardInfoClicked = nullptr;
}

void VanguardLineupRow::SetSlotLocked(int index, bool locked) {
    if (index < 0 || index >= static_cast<int>(_lockImgs.size())) return;
    if (engine::Node* mark = _lockImgs[static_cast<size_t>(index)].Get()) mark->SetActive(locked);
}

}  // namespace cb
