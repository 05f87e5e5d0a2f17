/*
 * Shows the two raid quest tracks in tabs and feeds each panel its tiers, damage and claimed ids.
 * Opened wires the buttons, picks the personal tab and binds both panels from the guild's cached
 * status; without one it binds them empty-handed and binds again when the fetched status arrives.
 * Closed takes back the subscription and the click handlers. Claiming itself is left to the
 * panels.
 */
#include "modes/guild/raid/ui/guild_raid_quest_popup.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/raid/ui/guild_raid_quest_panel.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildRaidQuestPopup, "_personalTabButton", "_guildTabButton", "_personalTabText",
                "_guildTabText", "_tabIndicatorImage", "_personalPanel", "_guildPanel", "_closeButton",
                "_backGroundCloseButton");

void GuildRaidQuestPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void GuildRaidQuestPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    GuildUtils::BindButton(_personalTabButton, [this] { SelectTab(true); });
    GuildUtils::BindButton(_guildTabButton, [this] { SelectTab(false); });
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_backGroundCloseButton, [this] { Close(); });
    SelectTab(true);
    // Subscribed before the early return below, so the popup still closes on leaving the guild
    // when no manager was found at opening.
    EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildRaidQuestPopup::OnGuildLeft);
    auto guild = Managers::Find<GuildManager>();
    if (!guild) return;
    const auto& cached = guild->CachedRaidQuestStatus();
    // With no cached status the rows still appear, at zero damage and with nothing claimed, until
    // the fetch succeeds.
    BindPanels(cached ? &*cached : nullptr);
    if (!cached) FetchStatusAsync().Forget();
}

void GuildRaidQuestPopup::Closed(const UIParams& params) {
    EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildRaidQuestPopup::OnGuildLeft);
    for (const auto* button : {&_personalTabButton, &_guildTabButton, &_closeButton, &_backGroundCloseButton})
        if (*button) (*button)->onClick.Clear();
    UIBase::Closed(params);
}

engine::Task<> GuildRaidQuestPopup::FetchStatusAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    engine::Ref<GuildRaidQuestPopup> self(this);
    auto reply = co_await guild->GetRaidQuestStatusAsync(false);
    // The popup may have been destroyed during the wait. A failed reply leaves the panels as they
    // were bound at opening.
    if (!self || !reply || reply->hasError || !reply->data) co_return;
    // Looked up afresh, as the pointer taken before the wait may no longer be the current manager.
    guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    guild->CacheRaidQuestStatus(reply->data);
    BindPanels(&*reply->data);
}

void GuildRaidQuestPopup::SelectTab(bool personal) {
    if (_personalTabText) _personalTabText->color = personal ? TabActivated : TabInactivated;
    if (_guildTabText) _guildTabText->color = personal ? TabInactivated : TabActivated;
    if (_personalPanel) _personalPanel->GetNode()->SetActive(personal);
    if (_guildPanel) _guildPanel->GetNode()->SetActive(!personal);
    if (_tabIndicatorImage) {
        engine::Node* indicator = _tabIndicatorImage->GetNode();
        // One image serves both tabs: x is set to 1 or -1 to mirror it for the guild tab, while y
        // keeps its scale.
        const engine::Vec2 scale = indicator->LocalScale();
        indicator->SetLocalScale({personal ? 1.0f : -1.0f, scale.y});
    }
}

namespace {
// A track's tiers from the lowest damage up; none without its table.
template <class Module>
std::optional<std::vector<GuildRaidRewardTier>> SortedTiers(Module* module) {
    // No table becomes a null tier list in BindPanels, which the panel shows as no rows.
    if (!module) return std::nullopt;
    std::vector<GuildRaidRewardTier> tiers = module->GetTiers();
    // The order decides each row's quest number and so its description text. Tier 7 with goal 500
    // and tier 3 with goal 200 become quests 2 and 1; equal goals fall back to the id, which keeps
    // the numbering stable.
    std::sort(tiers.begin(), tiers.end(), [](const GuildRaidRewardTier& a, const GuildRaidRewardTier& b) {
        return a.MinDamage != b.MinDamage ? a.MinDamage < b.MinDamage : a.Id < b.Id;
    });
    return tiers;
}
}  // namespace

void GuildRaidQuestPopup::BindPanels(const GuildRaidQuestStatusResponse* status) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) return;
    if (_personalPanel) {
        // The sorted list lives only in this block. That is enough, because the panel reads it
        // during Bind and each row keeps its own copy of its tier.
        const auto tiers = SortedTiers(guild->RaidPersonalReward());
        _personalPanel->Bind(
            GuildRaidQuestPanel::kPersonalTrack, tiers ? &*tiers : nullptr,
            status ? status->my_daily_damage : 0,
            status && status->claimed_personal_ids ? &*status->claimed_personal_ids : nullptr);
    }
    if (_guildPanel) {
        const auto tiers = SortedTiers(guild->RaidMemberReward());
        _guildPanel->Bind(GuildRaidQuestPanel::kMemberTrack, tiers ? &*tiers : nullptr,
                          status ? status->guild_daily_damage : 0,
                          status && status->claimed_member_ids ? &*status->claimed_member_ids : nullptr);
    }
}

void GuildRaidQuestPopup::OnGuildLeft(const GuildLeftMessage&) { Close(); }

void GuildRaidQuestPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildRaidQuestPopup>();
}

}  // namespace cb
