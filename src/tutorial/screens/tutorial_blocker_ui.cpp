/*
 * Ties touch blocking to the screen's life through one flag of its canvas group: set at creation
 * and on opening, cleared on closing.
 */
#include "tutorial/screens/tutorial_blocker_ui.h"

#include "engine/scene/node.h"
#include "engine/ui/ui_group.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(TutorialBlockerUI, "_canvasGroup");

void TutorialBlockerUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::TutorialSubUI;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = false;
    if (!_canvasGroup)
        _canvasGroup = engine::Ref<engine::UiGroup>(GetNode()->GetOrAddComponent<engine::UiGroup>());
    _canvasGroup->alpha = 0;
    // Blocking is a flag apart from alpha, so the group can be invisible and still take touches.
    _canvasGroup->blocksRaycasts = true;
    _canvasGroup->interactable = false;
}

void TutorialBlockerUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_canvasGroup) _canvasGroup->blocksRaycasts = true;
}

void TutorialBlockerUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    if (_canvasGroup) _canvasGroup->blocksRaycasts = false;
}

// Without a group this is false, not an error.
bool TutorialBlockerUI::IsBlocking() const { return _canvasGroup && _canvasGroup->blocksRaycasts; }

}  // namespace cb
