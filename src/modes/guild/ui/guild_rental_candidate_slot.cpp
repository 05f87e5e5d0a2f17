/*
 * Shows one possible lender and passes a press on to the owner. Bind stores its own copy of the
 * candidate, fills the widgets from it and wires both buttons; the press handlers later read that
 * copy, not the caller's record. The slot doesn't select itself: the owner receives the candidate
 * and decides which slot gets SetSelected.
 */
#include "modes/guild/ui/guild_rental_candidate_slot.h"

#include <memory>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/minion_save_data.h"
#include "meta/minions/screens/minion_display_icon.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/guild/ui/guild_utils.h"

namespace cb {

REGISTER_COMPONENT(GuildRentalCandidateSlot);

// Uses no slot state, so other screens can call it. Icon and border are handled apart, and either
// image or its sprite may be missing without affecting the other.
void GuildRentalCandidateSlot::ApplyProfileSprites(const engine::Ref<engine::UiImage>& icon,
                                                   const engine::Ref<engine::UiImage>& border,
                                                   int32_t iconIndex, int32_t borderIndex) {
    if (icon)
        if (auto sprite = RankingUIHelper::ProfileIconSprite(iconIndex)) icon->SetSprite(sprite->path);
    if (border)
        if (auto sprite = RankingUIHelper::ProfileFrameSprite(borderIndex)) border->SetSprite(sprite->path);
}

// Empty when the slot is bound to no candidate, which keeps that apart from a candidate whose id
// is an empty string.
std::optional<std::string> GuildRentalCandidateSlot::GamerId() const {
    if (!_candidate) return std::nullopt;
    return _candidate->gamerId;
}

void GuildRentalCandidateSlot::Bind(const GuildRentalCandidateDoc* candidate,
                                    std::function<void(const GuildRentalCandidateDoc&)> onClick) {
    _onClick = std::move(onClick);
    if (!candidate) {
        // Dropping the copy also disarms the slot: both press handlers return at once without a
        // candidate.
        _candidate.reset();
        GetNode()->SetActive(false);
        return;
    }
    // Copied before anything else is filled, because BindMinions and the press handlers read
    // _candidate and the caller's pointer isn't kept.
    _candidate = *candidate;
    GetNode()->SetActive(true);
    if (_nickText) _nickText->ShowLiteralText(candidate->nick_name);
    if (_combatPowerText) _combatPowerText->SetText(engine::Compose("{0:N0}", candidate->combat_power));
    ApplyProfileSprites(_profileIconImage, _profileBorderImage, candidate->profile_icon,
                        candidate->profile_border);
    BindMinions();
    // A reused slot may still carry the highlight of its former candidate, so each Bind starts
    // unselected.
    SetSelected(false);
    if (_alreadyRentedLockOverlay) _alreadyRentedLockOverlay->SetActive(candidate->already_rented);
    GuildUtils::BindButton(_slotButton, [this] { OnSlotPressed(); });
    GuildUtils::BindButton(_detailButton, [this] { OnDetailPressed(); });
}

// Reads _candidate without a check, so it may run only after Bind has stored the copy.
void GuildRentalCandidateSlot::BindMinions() {
    if (_minionIcons.empty()) return;
    auto minions = Managers::Find<MinionManager>();
    const auto& lineUp = _candidate->minions_info;
    for (size_t i = 0; i < _minionIcons.size(); ++i) {
        MinionDisplayIcon* icon = _minionIcons[i].Get();
        if (!icon) continue;
        // A missing manager, an index past the line-up and an unknown minion id all end in a null
        // row, which hides the icon. With five icons and three known minions, icons 3 and 4 are
        // hidden.
        const MinionDataSO* row =
            minions && i < lineUp.size() ? minions->GetMinionData(lineUp[i].minion_id) : nullptr;
        if (!row) {
            icon->GetNode()->SetActive(false);
            continue;
        }
        // A throwaway save record made from the lender's data, so the icon can draw a minion that
        // isn't the player's own. It counts as unlocked, and as not equipped with slot -1.
        auto state = std::make_shared<MinionSaveData>();
        state->minionId = lineUp[i].minion_id;
        state->isUnlocked = true;
        state->level = lineUp[i].level;
        state->currentRank = lineUp[i].rank;
        state->currentRarity = static_cast<EMinionRarity>(lineUp[i].rarity);
        state->isEquipped = false;
        state->equipSlot = -1;
        icon->GetNode()->SetActive(true);
        icon->Initialize(row, state, nullptr);
    }
}

void GuildRentalCandidateSlot::SetSelected(bool selected) {
    if (_selectedHighlight) _selectedHighlight->SetActive(selected);
}

// Removes the handlers that capture this slot; Bind sets them again.
void GuildRentalCandidateSlot::OnDisable() {
    GuildUtils::BindButton(_slotButton, nullptr);
    GuildUtils::BindButton(_detailButton, nullptr);
}

void GuildRentalCandidateSlot::OnSlotPressed() {
    if (!_candidate) return;
    // The slot stays pressable when locked, so that the press can explain itself with a toast
    // instead of reaching the owner.
    if (_candidate->already_rented) {
        GuildUtils::Toast(AlreadyRentedToastKey);
        return;
    }
    if (_onClick) _onClick(*_candidate);
}

void GuildRentalCandidateSlot::OnDetailPressed() {
    if (!_candidate) return;
    GuildUtils::OpenProfileDetail(_candidate->gamerId, _candidate->nick_name, _candidate->profile_border,
                                  _candidate->profile_icon, _candidate->level, _candidate->combat_power);
}

}  // namespace cb
