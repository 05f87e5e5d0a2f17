/*
 * Shows one reward tier as a box and reports clicks on it through a callback. Bind stores the
 * tier, wires the button and calls SetState, which can then be called alone whenever the total or
 * the claim changes.
 */
#include "modes/guild/ui/guild_quest_progress_node.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/guild_red_dot_keys.h"
#include "modes/guild/guild_tables.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/badges/red_dot_component.h"

namespace cb {

REGISTER_COMPONENT(GuildQuestProgressNode);

// Returns 0 while no tier is bound.
int32_t GuildQuestProgressNode::TierIndex() const { return _so ? _so->index : 0; }

engine::RectTransform* GuildQuestProgressNode::Rect() const {
    return GetNode()->GetComponent<engine::RectTransform>();
}

void GuildQuestProgressNode::Bind(const ClanQuestProgressDataData* row, int32_t totalExp, bool claimed,
                                  bool isSpecial, ClickCallback onClick) {
    _so = row;
    _isSpecial = isSpecial;
    _onClick = std::move(onClick);
    // Without a tier the box is hidden, and the button is not wired.
    if (!row) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    if (_requiredExpText) {
        _requiredExpText->GetNode()->SetActive(true);
        _requiredExpText->SetText(std::to_string(row->requiredTickets));
    }
    SetState(totalExp, claimed);
    GuildUtils::BindButton(_clickButton, [this] {
        if (_onClick) _onClick(this);
    });
    if (_clickButton) _clickButton->SetInteractable(true);
    if (_clickRedDot) _clickRedDot->SetNodeID(GuildRedDotKeys::MissionProgress(row->index));
}

void GuildQuestProgressNode::SetState(int32_t totalExp, bool claimed) {
    // The threshold itself counts: with 100 required, a total of 100 is reached and 99 is not.
    _isReached = _so && totalExp >= _so->requiredTickets;
    _isClaimed = claimed;
    if (_boxImage) {
        const std::string& sprite = _isSpecial ? (claimed ? _specialOpenedSprite : _specialClosedSprite)
                                               : (claimed ? _normalOpenedSprite : _normalClosedSprite);
        // An empty sprite name keeps the current picture.
        if (!sprite.empty()) _boxImage->SetSprite(sprite);
    }
    const bool glowing = _isReached && !_isClaimed;
    // Switched only on a real change, so repeated updates do not touch a running effect.
    if (_claimableVfx && _claimableVfx->ActiveSelf() != glowing) _claimableVfx->SetActive(glowing);
}

// Drops the click handler; Bind has to run again to restore it.
void GuildQuestProgressNode::OnDisable() { GuildUtils::BindButton(_clickButton, nullptr); }

}  // namespace cb
