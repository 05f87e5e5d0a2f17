/*
 * Redraws the badge from the guild manager's present state instead of from event data. OnEnable
 * subscribes and then refreshes, and OnDisable unsubscribes, so a closing office is heard only
 * while the badge is enabled, and the next enabling makes up for changes missed in between.
 * Refresh chooses between the lender's look and the available one.
 */
#include "modes/guild/ui/minion_rental_flag.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_rental_candidate_slot.h"

namespace cb {

REGISTER_COMPONENT(MinionRentalFlag);

void MinionRentalFlag::OnEnable() {
    EventManager::Subscribe(GameEventType::GuildPersonnelOfficeClosed, this,
                            &MinionRentalFlag::OnOfficeClosed);
    Refresh();
}

void MinionRentalFlag::OnDisable() {
    EventManager::Unsubscribe(GameEventType::GuildPersonnelOfficeClosed, this,
                              &MinionRentalFlag::OnOfficeClosed);
}

void MinionRentalFlag::OnOfficeClosed(const GuildPersonnelOfficeClosedMessage&) { Refresh(); }

void MinionRentalFlag::Refresh() {
    auto guild = Managers::Find<GuildManager>();
    if (_content) _content->SetActive(guild && guild->HasGuild());
    GuildRentalModule* rental = guild ? guild->Rental() : nullptr;
    // Null without a guild manager, a rental module or a selected candidate; the three cases share
    // the available look below.
    const auto* lender = rental && rental->SelectedCandidate() ? &*rental->SelectedCandidate() : nullptr;
    if (lender) {
        // The name is a player's own text, so it is shown literally rather than through
        // localization.
        if (_label) _label->ShowLiteralText(lender->nick_name);
        GuildRentalCandidateSlot::ApplyProfileSprites(_profileIcon, _profileBorder, lender->profile_icon,
                                                      lender->profile_border);
        return;
    }
    if (_label) _label->SetText(LocalizationManager::GetLocalizedText(AvailableLocKey));
    if (_profileIcon && !_availableIconSprite.empty()) _profileIcon->SetSprite(_availableIconSprite);
    if (_profileBorder && !_availableBorderSprite.empty()) _profileBorder->SetSprite(_availableBorderSprite);
}

}  // namespace cb
