/*
 * Turns one data record into one visible row: each Bind either hides its node and stops, or shows
 * the node and fills whichever widgets are wired. Both outcomes set the active flag, so a row
 * hidden by one call comes back on a later one.
 */
#include "modes/guild/ui/guild_discount_slots.h"

#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "server/services/guild_records.h"
#include "shop/membership/membership_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(GuildDiscountRewardSlot);
REGISTER_COMPONENT(GuildDiscountParticipantSlot);

void GuildDiscountRewardSlot::Bind(ECurrencyType type, int32_t amount) {
    if (amount < 1) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    if (_itemDisplay) _itemDisplay->SetupItem(type, amount);
}

void GuildDiscountParticipantSlot::Bind(const GuildDiscountParticipantDoc* entry,
                                        const std::string& myGamerId) {
    if (!entry) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    if (_nickText) {
        _nickText->ShowLiteralText(entry->nick_name);
        auto membership = Managers::Find<MembershipManager>();
        // An empty id never counts as a match, so a row without an id isn't taken for the player's
        // own when myGamerId is empty too. Pass type 0 goes to every other row.
        const bool mine = !entry->gamerId.empty() && entry->gamerId == myGamerId && membership;
        TextUtility::ApplyNicknameColor(_nickText.Get(), mine ? membership->GetAppliedPassType() : 0);
    }
    if (_discountText) _discountText->SetText(engine::Compose("{0:N0}", entry->discount_added));
}

}  // namespace cb
