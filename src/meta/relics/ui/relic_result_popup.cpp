/*
 * Shows the outcome of a relic upgrade as a title and a column of stat boxes. ApplyPayload
 * replaces the boxes of the previous payload with one per stat group, and _createdStatBoxes holds
 * them until ClearContent destroys them.
 */
#include "meta/relics/ui/relic_result_popup.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/minions/screens/minion_widgets.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(RelicResultPopup, "_mainPanelCanvasGroup");

bool RelicResultPopup::ApplyPayload(const UIParams& params) {
    const auto* payload = params.Get<RelicResultPayload>(0);
    // Leaves before anything is cleared, so a call without a payload keeps the present content.
    if (!payload) return false;
    ClearContent();
    if (_titleText)
        _titleText->SetText(
            LocalizationManager::GetLocalizedText(payload->IsLevelUp ? _levelupKey : _rankupKey));
    // A payload without stat groups still counts as applied: the title alone is shown.
    if (!payload->StatGroups || !_contentRoot) return true;
    for (const RelicStatGroup& group : *payload->StatGroups) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_statBoxPrefab, _contentRoot.Get());
        auto* box = node ? node->GetComponent<MinionStatBox>() : nullptr;
        if (!box) continue;
        _createdStatBoxes.emplace_back(box);
        // Preview descriptions win over the unlock flag, so a group with both shows the previews
        // and its Stats are not read.
        if (group.UnlockPreviewDescs)
            box->InitializeUnlockPreviews(group.Header, *group.UnlockPreviewDescs);
        else if (group.IsUnlockState)
            box->InitializeUnlockState(group.Header, group.Stats);
        else
            box->Initialize(group.Header, group.Stats, true, false);
    }
    // Done once, after the last box is filled, so the layout is worked out from the final
    // contents.
    engine::UiLayout::RebuildNow(_contentRoot.Get());
    return true;
}

void RelicResultPopup::ClearContent() { DestroyAll(_createdStatBoxes); }

}  // namespace cb
