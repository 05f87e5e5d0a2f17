/*
 * Fills the two raid ranking tabs from server documents and opens a guild's hall when its row or
 * podium place is tapped. A panel's Bind destroys the rows of the previous call, writes the podium
 * from the first entries, spawns one row per entry and then settles the player's own row and its
 * status text. Rows get model structs converted from the documents, while the guild podium reads
 * its document entries directly. Guild taps from rows and podium meet in OpenGuildHall, which
 * fetches the guild before showing the screen. Scene references are tested before use, so a layout
 * may leave out a text, image or button.
 */
#include "modes/guild/raid/ui/guild_raid_ranking_panels.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ui/base_top_rank_slot.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/guild_icon.h"
#include "modes/guild/ui/guild_utils.h"
#include "server/server_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(GuildRaidGuildRankingSlot, "_rankText", "_rankIconImage", "_flagIcon", "_nameText",
                   "_damageText", "_button");
REGISTER_COMPONENT(GuildRaidMemberRankingSlot, "_topRankingImage", "_profileIconImage", "_profileFrameImage",
                   "_maxClearStage", "_damageText", "_infoButton");
REGISTER_COMPONENT(GuildRaidGuildRankingPanel, "_firstFlagIcon", "_firstNameText", "_firstDamageText",
                   "_firstButton", "_secondFlagIcon", "_secondNameText", "_secondDamageText", "_secondButton",
                   "_thirdFlagIcon", "_thirdNameText", "_thirdDamageText", "_thirdButton", "_listContent",
                   "_listStatusText", "_myGuildSlot", "_myGuildStatusText");
REGISTER_COMPONENT(GuildRaidMemberRankingPanel, "_listContent", "_listStatusText", "_mySlot",
                   "_myRankingStatusText");

namespace {
constexpr const char* kGuildHallScreen = "GuildHallUI";

// Destroys the nodes and not just the components, then empties the list so that the next Bind
// starts from nothing. A reference that no longer points to a row is skipped.
template <class Slot>
void DestroyRows(std::vector<engine::Ref<Slot>>& rows) {
    for (const auto& row : rows)
        if (row) row->GetNode()->Destroy();
    rows.clear();
}

// Gives the slot component found on the new node, or null when there is no parent, the template
// yields no node or the node has no such component. Callers skip the entry on null.
template <class Slot>
Slot* SpawnRow(const std::string& name, const engine::Ref<engine::Node>& parent) {
    if (!parent) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(name, parent.Get());
    return node ? node->GetComponent<Slot>() : nullptr;
}

void SetShown(const engine::Ref<engine::UiText>& text, bool shown) {
    if (text) text->GetNode()->SetActive(shown);
}
}  // namespace

// ---------------------------------------------------------------- a guild's row

void GuildRaidGuildRankingSlot::Awake() {
    GuildUtils::BindButton(_button, [this] { OnClicked(); });
}
void GuildRaidGuildRankingSlot::OnDestroy() {
    if (_button) _button->onClick.Clear();
}

// An empty result means the place has no medal, which Bind takes as the sign to show the number
// instead.
std::string GuildRaidGuildRankingSlot::GetRankSprite(int32_t rank) const {
    switch (rank) {
        case 1:
            return _rank1Sprite;
        case 2:
            return _rank2Sprite;
        case 3:
            return _rank3Sprite;
        default:
            return {};
    }
}

void GuildRaidGuildRankingSlot::Bind(const GuildRaidGuildRank* rank, std::function<void(int32_t)> onClick) {
    if (!rank) {
        // Drops the callback along with hiding the row, so OnClicked has nothing left to call.
        _onClick = nullptr;
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    // Has to be stored before the button is set below, since that step reads _onClick and not the
    // parameter, which is empty after the move.
    _onClick = std::move(onClick);
    _guildIdx = rank->GuildIdx;
    const std::string medal = GetRankSprite(rank->Rank);
    // Medal and number exclude each other. Rank 2 with an icon image shows the medal and hides the
    // text; rank 4 has no medal, so the icon is hidden and "4" is shown. Without an icon image
    // even rank 1 falls back to its number.
    const bool medalShown = _rankIconImage && !medal.empty();
    if (_rankIconImage) {
        _rankIconImage->GetNode()->SetActive(medalShown);
        if (medalShown) _rankIconImage->SetSprite(medal);
    }
    if (_rankText) {
        _rankText->GetNode()->SetActive(!medalShown);
        // A rank below 1 is written as an empty text, so an unranked guild shows neither a medal
        // nor a 0.
        _rankText->SetText(rank->Rank >= 1 ? std::to_string(rank->Rank) : std::string());
    }
    if (_flagIcon) _flagIcon->Bind(rank->GuildIconIndex);
    // Another guild's name, shown as typed.
    if (_nameText) _nameText->ShowLiteralText(rank->GuildName);
    if (_damageText) _damageText->SetText(GuildUtils::FormatCombatPower(rank->TotalDamage));
    // The button reacts only when there is both a callback and a real guild index; indices start
    // at 1 here, as in OpenGuildHall.
    if (_button) _button->interactable = _onClick && _guildIdx > 0;
}

void GuildRaidGuildRankingSlot::OnClicked() {
    if (_onClick) _onClick(_guildIdx);
}

// ---------------------------------------------------------------- a member's row

void GuildRaidMemberRankingSlot::Awake() {
    GuildUtils::BindButton(_infoButton, [this] { OpenUserDetailPopup(); });
}
void GuildRaidMemberRankingSlot::OnDestroy() {
    if (_infoButton) _infoButton->onClick.Clear();
}

// The shared part of the row is filled by Init through the common ranking item; only the damage
// text is written here.
void GuildRaidMemberRankingSlot::Bind(const GuildRaidMemberRank* rank) {
    if (!rank) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    Init(rank->ToRankingItem());
    if (_damageText) _damageText->SetText(GuildUtils::FormatCombatPower(rank->Damage));
}

// ---------------------------------------------------------------- the guild tab

void GuildRaidGuildRankingPanel::Awake() {
    for (const Place& place : Places()) {
        // The pointer is copied out because place is gone after the loop. The handler reads the
        // index through it at the moment of the tap, so the buttons are bound once and BindPlace
        // merely changes the number.
        int32_t* guildIdx = place.guildIdx;
        GuildUtils::BindButton(*place.button, [this, guildIdx] { OpenGuildHall(*guildIdx); });
    }
}

// Collects the three sets of podium fields so that Awake and Bind can loop over them. The pointers
// lead into this panel and hold only as long as it lives.
std::array<GuildRaidGuildRankingPanel::Place, 3> GuildRaidGuildRankingPanel::Places() {
    return {Place{&_firstFlagIcon, &_firstNameText, &_firstDamageText, &_firstButton, &_firstGuildIdx},
            Place{&_secondFlagIcon, &_secondNameText, &_secondDamageText, &_secondButton, &_secondGuildIdx},
            Place{&_thirdFlagIcon, &_thirdNameText, &_thirdDamageText, &_thirdButton, &_thirdGuildIdx}};
}

// Writes one podium place, or empties it for a null entry: index 0, flag hidden, texts blank and
// button disabled. Clearing matters because the same widgets are reused by every Bind.
void GuildRaidGuildRankingPanel::BindPlace(const Place& place, const GuildRaidGuildRankDoc* entry) {
    *place.guildIdx = entry ? entry->guild_idx : 0;
    if (*place.flag) {
        (*place.flag)->GetNode()->SetActive(entry != nullptr);
        if (entry) (*place.flag)->Bind(entry->guild_icon_index);
    }
    if (*place.name) {
        if (entry)
            (*place.name)->ShowLiteralText(entry->guild_name);
        else
            (*place.name)->SetText({});
    }
    if (*place.damage)
        (*place.damage)->SetText(entry ? GuildUtils::FormatCombatPower(entry->total_damage) : "");
    if (*place.button) (*place.button)->interactable = entry && entry->guild_idx > 0;
}

void GuildRaidGuildRankingPanel::Bind(const GuildRaidServerRankingDoc* server) {
    // Comes before the null test, so a missing document still removes the old rows.
    DestroyRows(_spawnedSlots);
    SetShown(_listStatusText, false);
    if (!server) return;
    const std::vector<GuildRaidGuildRankDoc>& guilds = server->guilds;
    const std::array<Place, 3> places = Places();
    // Places go by position in the list, not by the rank field. With two guilds, indices 0 and 1
    // are filled and index 2 gets null, which clears the third place.
    for (size_t i = 0; i < places.size(); ++i) BindPlace(places[i], i < guilds.size() ? &guilds[i] : nullptr);
    auto open = [this](int32_t guildIdx) { OpenGuildHall(guildIdx); };
    for (const GuildRaidGuildRankDoc& entry : guilds) {
        auto* row = SpawnRow<GuildRaidGuildRankingSlot>(_slotTemplate, _listContent);
        // A row that could not be spawned is left out, and the remaining entries are still shown.
        if (!row) continue;
        const GuildRaidGuildRank rank = GuildConvert::ToModel(entry);
        row->Bind(&rank, open);
        _spawnedSlots.emplace_back(row);
    }
    auto guild = Managers::Find<GuildManager>();
    const Guild* mine = guild ? guild->CachedMyGuild() : nullptr;
    bool ownShown = false;
    if (mine) {
        // Starts from the totals the server sends for the player's own guild, with name and icon
        // from the cached guild, so a guild outside the list can still have a row.
        GuildRaidGuildRank own{server->my_guild_rank, mine->GuildIdx, mine->Name, mine->IconIndex,
                               server->my_guild_total_damage};
        for (const GuildRaidGuildRankDoc& entry : guilds)
            if (entry.guild_idx == mine->GuildIdx) {
                // An entry in the list takes precedence, which keeps the own row equal to the
                // guild's row above it.
                own = GuildConvert::ToModel(entry);
                break;
            }
        // A guild without damage counts as unranked: at 0 the own row is hidden and the status
        // text appears in its place, as it does when no guild is cached.
        ownShown = own.TotalDamage > 0;
        if (_myGuildSlot) {
            if (ownShown)
                _myGuildSlot->Bind(&own, open);
            else
                _myGuildSlot->GetNode()->SetActive(false);
        }
    } else if (_myGuildSlot) {
        _myGuildSlot->GetNode()->SetActive(false);
    }
    SetShown(_myGuildStatusText, !ownShown);
}

void GuildRaidGuildRankingPanel::OpenGuildHall(int32_t guildIdx) {
    // Stops the 0 of an empty podium place before a request is sent.
    if (guildIdx < 1) return;
    GuildUtils::RunGuardedAsync(this, [this, guildIdx] { return OpenGuildHallAsync(guildIdx); });
}

engine::Task<> GuildRaidGuildRankingPanel::OpenGuildHallAsync(int32_t guildIdx) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    // Taken before the wait, because the panel may be destroyed while the request runs; it is
    // tested first when the coroutine resumes, and then no screen is opened.
    engine::Ref<GuildRaidGuildRankingPanel> self(this);
    auto reply = co_await server->GetGuildByUidAsync(guildIdx);
    // A failed request or a reply without a guild ends quietly here, with no screen shown.
    if (!self || !reply || reply->hasError || !reply->data || !reply->data->guild) co_return;
    ScreenRegistry::ShowByName(kGuildHallScreen, UIParams{GuildConvert::ToModel(*reply->data->guild)});
}

// ---------------------------------------------------------------- the member tab

void GuildRaidMemberRankingPanel::Bind(const GuildRaidClanRankingDoc* clan) {
    DestroyRows(_spawnedSlots);
    SetShown(_listStatusText, false);
    if (!clan) return;
    const std::vector<GuildRaidMemberRankDoc>& members = clan->members;
    // The podium places stay active even when there are too few members; only their marine display
    // is switched off. With one member, the second and third places remain as empty stands.
    for (size_t i = 0; i < _top3Slots.size(); ++i) {
        BaseTopRankSlot* slot = _top3Slots[i].Get();
        if (!slot) continue;
        slot->GetNode()->SetActive(true);
        if (i < members.size()) {
            slot->SetMarineDisplayVisible(true);
            slot->Init(GuildConvert::ToModel(members[i]).ToRankingItem());
        } else {
            slot->SetMarineDisplayVisible(false);
        }
    }
    for (const GuildRaidMemberRankDoc& entry : members) {
        auto* row = SpawnRow<GuildRaidMemberRankingSlot>(_slotTemplate, _listContent);
        if (!row) continue;
        const GuildRaidMemberRank rank = GuildConvert::ToModel(entry);
        row->Bind(&rank);
        _spawnedSlots.emplace_back(row);
    }
    const std::string myId = ServerManager::CurrentGamerIdOrEmpty();
    const GuildRaidMemberRankDoc* mine = nullptr;
    // Without this test an empty player id would match an entry whose gamer_id is empty too, and a
    // stranger's row would be shown as the player's own.
    if (!myId.empty())
        for (const GuildRaidMemberRankDoc& entry : members)
            if (entry.gamer_id == myId) {
                mine = &entry;
                break;
            }
    if (_mySlot) {
        if (mine) {
            const GuildRaidMemberRank rank = GuildConvert::ToModel(*mine);
            _mySlot->Bind(&rank);
        } else {
            _mySlot->GetNode()->SetActive(false);
        }
    }
    // The member tab has no separate totals to fall back on, so a player missing from the list
    // gets the status text even if the list has other rows.
    SetShown(_myRankingStatusText, mine == nullptr);
}

}  // namespace cb
