/*
 * Shows one guild from the list and turns a press on its action button into a join or a cancel
 * callback. Bind copies the entry and the callbacks, fills the row and takes the starting request
 * state from the entry. From then on the owner reports a change through SetRequested, which
 * redraws the button; the press itself changes no state here, it just calls out with the row and
 * its entry. Listeners are dropped when the row is disabled, so showing it again needs another
 * Bind.
 */
#include "modes/guild/ui/guild_join_slot.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(GuildJoinSlot);

void GuildJoinSlot::Bind(const GuildListEntry* entry, EntryAction onJoinClicked, EntryAction onCancelClicked,
                         DetailAction onShowDetail) {
    _hasEntry = entry != nullptr;
    if (entry) _entry = *entry;
    _onJoinClicked = std::move(onJoinClicked);
    _onCancelClicked = std::move(onCancelClicked);
    _onShowDetail = std::move(onShowDetail);
    if (!entry) {
        // Cleared along with the row, so that IsRequested answers false when there is no entry.
        _isRequested = false;
        GetNode()->SetActive(false);
        return;
    }
    _isRequested = entry->HasPendingJoinRequest;
    GetNode()->SetActive(true);
    GuildUtils::BindFlag(entry->IconIndex, _flagImage);
    // Names are other players' text: shown as typed.
    if (_nameText) _nameText->ShowLiteralText(entry->Name);
    if (_levelText) _levelText->SetText(engine::Compose("Lv.{0}", entry->Level));
    if (_leaderNickText) _leaderNickText->ShowLiteralText(entry->LeaderNick);
    if (_memberCountText)
        _memberCountText->SetText(engine::Compose("{0}/{1}", entry->MemberCount, entry->MaxMemberCount));
    BindButtons();
    ApplyActionVisual();
}

void GuildJoinSlot::BindButtons() {
    GuildUtils::BindButton(_actionButton, [this] { OnActionClicked(); });
    GuildUtils::BindButton(_showDetailButton, [this] { OnDetailClicked(); });
}

// A disabled row's buttons carry no listeners; the next bind gives them back.
void GuildJoinSlot::OnDisable() {
    GuildUtils::BindButton(_actionButton, nullptr);
    GuildUtils::BindButton(_showDetailButton, nullptr);
}

void GuildJoinSlot::SetRequested(bool requested) {
    _isRequested = requested;
    ApplyActionVisual();
}

void GuildJoinSlot::ApplyActionVisual() {
    const std::string& sprite = _isRequested ? _cancelSprite : _applySprite;
    // An empty sprite name leaves the image as it is, while the label still follows the state.
    if (_actionButtonImage && !sprite.empty()) _actionButtonImage->SetSprite(sprite);
    if (_actionLabel)
        _actionLabel->SetText(UIText::Get(_isRequested ? "clan_common_cancel_apply" : "clan_common_apply"));
}

void GuildJoinSlot::OnActionClicked() {
    if (!_hasEntry) return;
    // Copied: the callback may rebind or remove this row.
    const GuildListEntry entry = _entry;
    if (_isRequested) {
        // The callback too runs from a local copy, because a Bind made inside it replaces the
        // member.
        if (auto action = _onCancelClicked) action(this, entry);
    } else if (auto action = _onJoinClicked) {
        action(this, entry);
    }
}

void GuildJoinSlot::OnDetailClicked() {
    if (!_hasEntry) return;
    const GuildListEntry entry = _entry;
    if (auto action = _onShowDetail) action(entry);
}

}  // namespace cb
