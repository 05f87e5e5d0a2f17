/*
 * Shows a guild's header and member list, either the player's own guild or another one handed in
 * as a show parameter. The mode is read first on every show, and ShownGuild, the owner controls
 * and the event handlers all depend on it. Member rows are pooled and bound again on each refresh.
 * Clicking a row opens a shared action panel for that member, and its buttons take a copy of the
 * member before the panel closes. Game events are listened to from Opened until Closed, and the
 * handlers leave the view of another guild alone.
 */
#include "modes/guild/ui/guild_hall_ui.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_icon.h"
#include "modes/guild/ui/guild_member_slot.h"
#include "modes/guild/ui/guild_ranking_popup.h"
#include "modes/guild/ui/guild_utils.h"
#include "server/server_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"

namespace cb {

REGISTER_SCREEN(GuildHallUI);

namespace {
// Both are opened by name through the registry, so no header of either popup is needed here.
constexpr const char* kManagementScreen = "GuildManagementPopup";
constexpr const char* kLevelDetailScreen = "GuildLevelDetailPopup";

// The layout step places a widget from its anchored position every frame, so a world position set
// on the node alone is undone at once: the panel takes the point as its anchored position instead.
void PlaceAtWorldPoint(engine::Node& node, engine::Vec2 world) {
    auto* rect = node.GetComponent<engine::RectTransform>();
    const engine::Node* parent = node.Parent();
    if (rect && parent)
        rect->SetAnchoredPosition(UiTweens::AnchoredOnLayer(*parent, world));
    else
        node.SetPosition(world);
}
}  // namespace

void GuildHallUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

// The pointer leads into _otherGuild or into the manager's cache, so fetch it anew for each use
// and don't keep it. It is null when no other guild is set and there is no manager or cached
// guild.
const Guild* GuildHallUI::ShownGuild() const {
    if (_otherGuild) return &*_otherGuild;
    auto guild = Managers::Find<GuildManager>();
    return guild ? guild->CachedMyGuild() : nullptr;
}

void GuildHallUI::ReadMode(const UIParams& params) {
    // Cleared first so that a show without a guild parameter returns to the player's own guild.
    // The parameter is copied, so the hall doesn't depend on the caller's object afterwards.
    _otherGuild.reset();
    if (const Guild* other = params.Get<Guild>(0)) _otherGuild = *other;
}

void GuildHallUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Must come before ApplyOwnerControls and Refresh, which both ask which guild is shown.
    ReadMode(params);
    BindButtons();
    CloseMemberPanel();
    WireEvents(true);
    ApplyOwnerControls();
    Refresh();
    if (IsOtherGuild()) return;
    // Loads the ranking ahead of time, so that OpenRankingAsync can skip its loading popup if the
    // data is still fresh when the button is pressed.
    if (auto guild = Managers::Find<GuildManager>(); guild && guild->HasGuild() && !guild->IsRankingFresh())
        guild->RefreshGuildRankingAsync().Forget();
}

void GuildHallUI::OnShowWhileOpen(const UIParams& params) {
    // Buttons and event subscriptions are still in place from Opened, so only the mode and what
    // depends on it are redone; wiring here would subscribe a second time.
    ReadMode(params);
    CloseMemberPanel();
    ApplyOwnerControls();
    Refresh();
}

void GuildHallUI::Closed(const UIParams& params) {
    // This list mirrors BindButtons: a button added there belongs here too, because its handler
    // may capture this screen.
    for (const auto* button :
         {&_uidCopyButton, &_managementButton, &_rankingButton, &_closeButton, &_buffButton, &_bgCloseButton,
          &_memberInfoButton, &_memberKickButton, &_memberRankButton})
        GuildUtils::BindButton(*button, nullptr);
    WireEvents(false);
    for (auto& slot : _spawnedSlots)
        if (slot) slot->GetNode()->Destroy();
    _spawnedSlots.clear();
    _activeSlot = {};
    _otherGuild.reset();
    UIBase::Closed(params);
}

void GuildHallUI::ApplyOwnerControls() {
    const bool own = !IsOtherGuild();
    if (_ownerControlsRoot) _ownerControlsRoot->SetActive(own);
    if (_buffRoot) _buffRoot->SetActive(own);
    if (_rankingButton) _rankingButton->GetNode()->SetActive(own);
}

void GuildHallUI::BindButtons() {
    GuildUtils::BindButton(_managementButton, [] { ScreenRegistry::ShowByName(kManagementScreen); });
    GuildUtils::BindButton(_rankingButton, [this] { OpenRanking(); });
    GuildUtils::BindButton(_uidCopyButton, [this] {
        if (const Guild* guild = ShownGuild()) GuildUtils::CopyGuildUidToClipboard(guild->GuildIdx);
    });
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_buffButton, [] { ScreenRegistry::ShowByName(kLevelDetailScreen); });
    GuildUtils::BindButton(_bgCloseButton, [this] { CloseMemberPanel(); });
    GuildUtils::BindButton(_memberInfoButton, [this] { OnMemberInfoClicked(); });
    GuildUtils::BindButton(_memberKickButton, [this] { OnMemberKickClicked(); });
    GuildUtils::BindButton(_memberRankButton, [this] { OnMemberRankClicked(); });
}

// Each Subscribe has an Unsubscribe with the same event and handler; keep the two branches in step
// when adding an event.
void GuildHallUI::WireEvents(bool subscribe) {
    using E = GameEventType;
    if (subscribe) {
        EventManager::Subscribe(E::GuildLeft, this, &GuildHallUI::OnGuildLeft);
        EventManager::Subscribe(E::GuildUpdated, this, &GuildHallUI::OnGuildUpdated);
        EventManager::Subscribe(E::GuildMemberJoined, this, &GuildHallUI::OnMemberJoined);
        EventManager::Subscribe(E::GuildMemberLeft, this, &GuildHallUI::OnMemberLeft);
        EventManager::Subscribe(E::GuildLeaderChanged, this, &GuildHallUI::OnLeaderChanged);
    } else {
        EventManager::Unsubscribe(E::GuildLeft, this, &GuildHallUI::OnGuildLeft);
        EventManager::Unsubscribe(E::GuildUpdated, this, &GuildHallUI::OnGuildUpdated);
        EventManager::Unsubscribe(E::GuildMemberJoined, this, &GuildHallUI::OnMemberJoined);
        EventManager::Unsubscribe(E::GuildMemberLeft, this, &GuildHallUI::OnMemberLeft);
        EventManager::Unsubscribe(E::GuildLeaderChanged, this, &GuildHallUI::OnLeaderChanged);
    }
}

void GuildHallUI::Refresh() {
    CloseMemberPanel();
    const Guild* guild = ShownGuild();
    RenderHeader(guild);
    RebuildMembers(guild);
}

void GuildHallUI::RenderHeader(const Guild* guild) {
    if (!guild) {
        if (_combatPowerText) _combatPowerText->SetText("");
        if (_introText) _introText->SetText("");
        if (_uidText) _uidText->SetText("");
        GuildUtils::BindLevelExp(nullptr, _levelText, _expText, _expSlider);
        return;
    }
    if (_guildName) _guildName->ShowLiteralText(guild->Name);
    if (_flagIcon) _flagIcon->Bind(guild->IconIndex);
    if (_combatPowerText)
        _combatPowerText->SetText(GuildUtils::FormatCombatPower(guild->DailyCombatPowerTotal));
    if (_introText) _introText->ShowLiteralText(guild->Intro);
    if (_uidText) _uidText->SetText(engine::Compose("#{0}", guild->GuildIdx));
    GuildUtils::BindLevelExp(guild, _levelText, _expText, _expSlider);
}

// Rows are reused, not respawned. With 12 rows spawned and 9 members to show, rows 0 to 8 are
// bound again and rows 9 to 11 are hidden; with 15 members, three more rows are spawned. The panel
// is closed first because a reused row may stand for a different member afterwards.
void GuildHallUI::RebuildMembers(const Guild* guild) {
    CloseMemberPanel();
    const size_t count = guild ? guild->Members.size() : 0;
    if (_memberCountText)
        _memberCountText->SetText(
            UIText::Format("clan_manage_member_count",
                           {std::to_string(count), guild ? std::to_string(guild->MaxMemberCount) : ""}));
    auto hideFrom = [this](size_t first) {
        for (size_t i = first; i < _spawnedSlots.size(); ++i)
            if (_spawnedSlots[i] && _spawnedSlots[i]->GetNode()->ActiveSelf())
                _spawnedSlots[i]->GetNode()->SetActive(false);
    };
    if (count == 0) {
        hideFrom(0);
        if (_emptyLabel) _emptyLabel->SetActive(true);
        return;
    }
    if (!_slotContent || _slotTemplate.empty()) return;
    if (_emptyLabel) _emptyLabel->SetActive(false);
    const std::string myGamerId = ServerManager::CurrentGamerIdOrEmpty();
    // Sorting works on a copy, so the order inside the shown guild stays as it was.
    _sortedMembers.assign(guild->Members.begin(), guild->Members.end());
    std::sort(_sortedMembers.begin(), _sortedMembers.end(), [](const GuildMember& a, const GuildMember& b) {
        return GuildUtils::CompareMembers(a, b) < 0;
    });
    for (size_t i = 0; i < _sortedMembers.size(); ++i) {
        if (i >= _spawnedSlots.size()) {
            engine::Node* node =
                engine::TemplateLibrary::Main().Instantiate(_slotTemplate, _slotContent.Get());
            auto* slot = node ? node->GetComponent<GuildMemberSlot>() : nullptr;
            // A template that yields no GuildMemberSlot would fail for each remaining member as
            // well, so the loop ends here; the rows bound so far stay visible.
            if (!slot) break;
            _spawnedSlots.emplace_back(slot);
        }
        GuildMemberSlot* slot = _spawnedSlots[i].Get();
        // Keeps the order of the nodes under the content equal to the sorted order.
        slot->GetNode()->SetSiblingIndex(static_cast<int>(i));
        slot->Bind(&_sortedMembers[i], myGamerId, [this](GuildMemberSlot* row) { OnSlotClicked(row); });
    }
    hideFrom(_sortedMembers.size());
    _sortedMembers.clear();
}

// ---------------------------------------------------------------- the member panel

void GuildHallUI::OnSlotClicked(GuildMemberSlot* slot) {
    if (!slot || !slot->Member()) return;
    const bool panelShown = _memberPanel && _memberPanel->ActiveSelf();
    // A second click on the same row closes the panel, while a click on a different row moves it
    // there. The visibility test matters because _activeSlot alone doesn't prove that the panel is
    // on screen.
    if (_activeSlot.Get() == slot && panelShown) {
        CloseMemberPanel();
        return;
    }
    _activeSlot = engine::Ref<GuildMemberSlot>(slot);
    if (_memberPanel) {
        if (engine::Node* anchor = slot->PanelAnchor()) PlaceAtWorldPoint(*_memberPanel, anchor->Position());
        _memberPanel->SetActive(true);
    }
    if (_bgCloseButton) _bgCloseButton->GetNode()->SetActive(true);
    auto guild = Managers::Find<GuildManager>();
    const GuildMember* member = slot->Member();
    // Includes the manager test, so the two permission calls below never run on a null manager. In
    // another guild, only the info button remains.
    const bool own = !IsOtherGuild() && guild;
    if (_memberInfoButton) _memberInfoButton->GetNode()->SetActive(true);
    if (_memberKickButton) _memberKickButton->GetNode()->SetActive(own && guild->CanKickMember(member));
    if (_memberRankButton) _memberRankButton->GetNode()->SetActive(own && guild->CanChangeRankOf(member));
    // The label has to agree with OnMemberRankClicked: a SUB_LEADER is offered removal, any other
    // rank appointment.
    if (_memberRankButtonText)
        _memberRankButtonText->SetText(UIText::Get(member->Rank == EGuildMemberRank::SUB_LEADER
                                                       ? "Clan_SubLeader_Appoint_Remove"
                                                       : "Clan_SubLeader_Appoint"));
}

void GuildHallUI::CloseMemberPanel() {
    if (_memberPanel) _memberPanel->SetActive(false);
    if (_bgCloseButton) _bgCloseButton->GetNode()->SetActive(false);
    _activeSlot = {};
}

// Copies the member before closing the panel, since CloseMemberPanel clears _activeSlot. The
// caller's copy then stays valid even if a guild event rebinds the rows. The result is empty when
// no row is active.
std::optional<GuildMember> GuildHallUI::TakeActiveMember() {
    std::optional<GuildMember> member;
    if (_activeSlot && _activeSlot->Member()) member = *_activeSlot->Member();
    CloseMemberPanel();
    return member;
}

void GuildHallUI::OnMemberInfoClicked() {
    std::optional<GuildMember> member = TakeActiveMember();
    if (!member) return;
    GuildUtils::OpenProfileDetail(member->GamerId, member->NickName, member->ProfileBorder,
                                  member->ProfileIcon, member->Level, member->CombatPower);
}

void GuildHallUI::OnMemberKickClicked() {
    std::optional<GuildMember> member = TakeActiveMember();
    if (!member) return;
    // The confirm callback captures just this id and looks the manager up when it runs, so it
    // still works if the hall has been closed or its rows rebuilt by then.
    const std::string gamerId = member->GamerId;
    ConfirmPopupUI::ShowConfirmPopup(
        UIText::Get("guild_kick_confirm_simple"), UIText::Get("confirm"), UIText::Get("cancel"),
        [gamerId] {
            if (auto guild = Managers::Find<GuildManager>())
                guild->KickMemberWithFeedbackAsync(gamerId).Forget();
        },
        nullptr);
}

void GuildHallUI::OnMemberRankClicked() {
    std::optional<GuildMember> member = TakeActiveMember();
    auto guild = Managers::Find<GuildManager>();
    if (!member || !guild) return;
    // Works as a toggle: SUB_LEADER becomes MEMBER, and any other rank becomes SUB_LEADER.
    const EGuildMemberRank next = member->Rank == EGuildMemberRank::SUB_LEADER ? EGuildMemberRank::MEMBER
                                                                               : EGuildMemberRank::SUB_LEADER;
    guild->SetMemberRankWithFeedbackAsync(member->GamerId, next).Forget();
}

// ---------------------------------------------------------------- the ranking and events

void GuildHallUI::OpenRanking() { OpenRankingAsync().Forget(); }

engine::Task<> GuildHallUI::OpenRankingAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    if (!guild->IsRankingFresh()) co_await GuildUtils::WithLoadingPopup(guild->RefreshGuildRankingAsync());
    if (!guild) co_return;
    // Success is judged by the cache, not by the refresh result: an older ranking still held by
    // the manager opens the popup, and the error toast appears only when there is none. No member
    // of the hall is used after the wait, so closing it meanwhile does no harm here.
    if (!guild->CachedRanking()) {
        GuildUtils::Toast(GuildErrorMessage::Resolve(std::nullopt));
        co_return;
    }
    if (auto ui = UIManager::Find()) ui->Show<GuildRankingPopup>({*guild->CachedRanking()});
}

void GuildHallUI::OnOwnGuildChanged() {
    if (!IsOtherGuild()) Refresh();
}

void GuildHallUI::OnGuildLeft(const GuildLeftMessage&) {
    // Leaving one's own guild doesn't disturb the view of another guild, which stays open.
    if (IsOtherGuild()) return;
    Close();
    GuildUtils::ReturnToMainLobby();
}

void GuildHallUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildHallUI>();
}

}  // namespace cb
