/*
 * Fills the popup's ready-made slots from the Ark's stage reward rows at each opening, and hides
 * the popup from either of two close buttons. Opened runs SetRewardList, which pairs slot i with
 * row i and tells the slot whether the last cleared stage has reached that row's stage. The slot
 * then writes the level, dims itself if it was not reached, and passes the reward to its item
 * display.
 */
#include "modes/ark/ui/result/ark_reward_list_popup.h"

#include <algorithm>
#include <string>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(ArkRewardSlot, "_itemDisplayComponent", "_dimmedImage");
REGISTER_SCREEN(ArkRewardListPopup, "_backgroundCloseButton");

void ArkRewardSlot::Setup(int32_t level, bool isClear) {
    ArkUi::Write(_levelText, std::to_string(level));
    ArkUi::Show(_dimmedImage, !isClear);
}

void ArkRewardSlot::Setup(int32_t level, bool isClear, ECurrencyType currencyType, int32_t amount) {
    Setup(level, isClear);
    if (_itemDisplayComponent) _itemDisplayComponent->SetupItem(currencyType, amount);
}

void ArkRewardListPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void ArkRewardListPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    ArkUi::Bind(_closeButton, this, [this] { OnClickClose(); });
    ArkUi::Bind(_backgroundCloseButton, this, [this] { OnClickClose(); });
    SetRewardList();
}

// An empty list leaves the slots as they were.
void ArkRewardListPopup::SetRewardList() {
    auto ark = Managers::Find<ArkManager>();
    if (!ark) return;
    const std::vector<const ArkStageRewardDataSO*> rows = ark->GetArkStageRewardList();
    if (rows.empty()) return;
    const int32_t cleared = ark->GetLastClearStage();
    // With 8 slots and 6 rows, slots 0 to 5 are filled and 6 and 7 are hidden; with 6 slots and 8
    // rows, the last two rows are not shown.
    const size_t shown = std::min(_arkRewardSlots.size(), rows.size());
    for (size_t i = 0; i < _arkRewardSlots.size(); ++i) {
        const engine::Ref<ArkRewardSlot>& slot = _arkRewardSlots[i];
        if (!slot) continue;
        slot->GetNode()->SetActive(i < shown);
        if (i >= shown || !rows[i]) continue;
        // Reaching the stage is enough: with 30 cleared, the row for 30 is lit and the row for 31
        // is dimmed.
        slot->Setup(rows[i]->reqStage, cleared >= rows[i]->reqStage, rows[i]->currencyType, rows[i]->amount);
    }
}

void ArkRewardListPopup::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide<ArkRewardListPopup>();
}

}  // namespace cb
