/*
 * Fills the result popup from the payload that the upgrade screen passes. ApplyPayload copies it,
 * removes the boxes of an earlier showing, adds the stat boxes and, for a promotion, the skill
 * box, and then rebuilds the layout. The boxes it creates are remembered so that ClearContent can
 * destroy them.
 */
#include "meta/minions/screens/minion_result_popup.h"

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_skill_box.h"
#include "meta/minions/screens/minion_widgets.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(MinionResultPopup, "_mainPanelCanvasGroup");

MinionSkillBox* MinionResultPopup::SkillBox() const { return _createdSkillBox.Get(); }

bool MinionResultPopup::ApplyPayload(const UIParams& params) {
    const auto* payload = params.Get<MinionResultPayload>(0);
    // Without a payload it reports failure before touching the content already there.
    if (!payload) return false;
    _payload = *payload;
    ClearContent();
    if (_titleText) _titleText->SetText(UIText::Get(_payload->IsLevelUp ? _levelupKey : _rankupKey));
    SetupStatBoxes();
    if (!_payload->IsLevelUp) SetupRankUpDisplay();
    // Has to follow the box creation, so that the layout is computed with the new boxes in it.
    if (_contentRoot) engine::UiLayout::RebuildNow(_contentRoot.Get());
    return true;
}
void MinionResultPopup::SetupStatBoxes() {
    if (!_contentRoot) return;
    for (const auto& group : _payload->StatGroups) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_statBoxPrefab, _contentRoot.Get());
        auto* box = node ? node->GetComponent<MinionStatBox>() : nullptr;
        if (!box) continue;
        _createdStatBoxes.emplace_back(box);
        box->Initialize(UIText::Get(group.HeaderKey), group.Stats, true, false);
    }
}

// Only a promotion into a new rarity opens a skill; a rank step shows the stats alone.
void MinionResultPopup::SetupRankUpDisplay() {
    if (_payload->CurrentRarity == _payload->NextRarity || !_payload->UnlockedSkill || !_contentRoot) return;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_skillBoxPrefab, _contentRoot.Get());
    auto* box = node ? node->GetComponent<MinionSkillBox>() : nullptr;
    if (!box) return;
    // Stored before the manager is looked up, so ClearContent destroys the box even when the next
    // check returns early.
    _createdSkillBox = engine::Ref<MinionSkillBox>(box);
    auto minions = Managers::Find<MinionManager>();
    if (!minions || !minions->GetMinionData(_payload->MinionId)) return;
    // No preview rarity is passed: the skill is already open at NextRarity, so nothing should glow
    // as upcoming.
    box->Initialize(_payload->MinionId, _payload->NextRarity, std::nullopt);
    // Must come after Initialize, which marks the skill unlocked; a locked icon ignores the unlock
    // animation.
    box->PlayUnlockEffectForRarity(_payload->NextRarity);
}

void MinionResultPopup::ClearContent() {
    DestroyAll(_createdStatBoxes);
    if (_createdSkillBox) _createdSkillBox->GetNode()->Destroy();
    // Resetting the handle keeps a second call from destroying the same node again.
    _createdSkillBox = {};
}

}  // namespace cb
