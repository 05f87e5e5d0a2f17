/*
 * Fills the ranking popup from a response handed in as its first opening parameter; the popup
 * requests no ranking itself. Opened wires the buttons, then either ApplyRanking or ApplyEmpty
 * sets the podium, the list and the player's own row, so nothing from an earlier opening stays on
 * screen. Taps from all three places meet in OpenOtherGuild, which asks the server for the full
 * guild and shows its hall. The three podium indexes are the state shared between filling and
 * tapping, and Closed undoes the wiring and destroys the spawned rows.
 */
#include "modes/guild/ui/guild_ranking_popup.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/ui/guild_hall_ui.h"
#include "modes/guild/ui/guild_icon.h"
#include "modes/guild/ui/guild_ranking_slot.h"
#include "modes/guild/ui/guild_utils.h"
#include "server/server_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildRankingPopup);

void GuildRankingPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void GuildRankingPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The handlers capture this, so they are bound at each opening and dropped again in Closed.
    GuildUtils::BindButton(_closeButton, [this] { OnCloseClicked(); });
    GuildUtils::BindButton(_backgroundCloseButton, [this] { OnCloseClicked(); });
    // Each place's guild is read at the tap: a later fill changes it.
    GuildUtils::BindButton(_firstButton, [this] { OpenOtherGuild(_firstGuildIdx); });
    GuildUtils::BindButton(_secondButton, [this] { OpenOtherGuild(_secondGuildIdx); });
    GuildUtils::BindButton(_thirdButton, [this] { OpenOtherGuild(_thirdGuildIdx); });
    if (const auto* ranking = params.Get<GuildGroupRankingResponse>(0))
        ApplyRanking(*ranking);
    else
        ApplyEmpty();
}

// Passing nullptr removes the handlers that hold this popup. The rows go too, because their
// callbacks capture it as well; the base class closes last.
void GuildRankingPopup::Closed(const UIParams& params) {
    for (const auto* button :
         {&_closeButton, &_backgroundCloseButton, &_firstButton, &_secondButton, &_thirdButton})
        GuildUtils::BindButton(*button, nullptr);
    ClearRestSlots();
    UIBase::Closed(params);
}

void GuildRankingPopup::ApplyRanking(const GuildGroupRankingResponse& data) {
    const std::vector<GuildRankingItemDoc>& ranking = data.ranking;
    // Turns a zero-based index into an entry ranked index + 1, or nothing when the ranking is too
    // short. With two guilds, place(0) gives rank 1, place(1) gives rank 2 and place(2) is empty,
    // which blanks the third podium place.
    auto place = [&](size_t index) -> std::optional<GuildListEntry> {
        if (index >= ranking.size()) return std::nullopt;
        return GuildConvert::ToListEntry(ranking[index], static_cast<int32_t>(index + 1));
    };
    // These optionals live until the end of the method, so the pointers taken from them below stay
    // valid while BindTop reads them.
    const auto first = place(0), second = place(1), third = place(2);
    BindTop(_firstFlag, _firstName, _firstPower, _firstButton, first ? &*first : nullptr, _firstGuildIdx);
    BindTop(_secondFlag, _secondName, _secondPower, _secondButton, second ? &*second : nullptr,
            _secondGuildIdx);
    BindTop(_thirdFlag, _thirdName, _thirdPower, _thirdButton, third ? &*third : nullptr, _thirdGuildIdx);
    // Old rows must go before new ones are spawned, or a second call would append a second list
    // under the first.
    ClearRestSlots();
    if (_listContent && !_slotTemplate.empty())
        for (size_t i = 0; i < ranking.size(); ++i) {
            // The loop starts at index 0, so the first three guilds appear in the list as well as
            // on the podium.
            engine::Node* node =
                engine::TemplateLibrary::Main().Instantiate(_slotTemplate, _listContent.Get());
            auto* slot = node ? node->GetComponent<GuildRankingSlot>() : nullptr;
            if (!slot) continue;
            const GuildListEntry entry = GuildConvert::ToListEntry(ranking[i], static_cast<int32_t>(i + 1));
            // The entry is a local of this pass. That is enough, because the row takes the values
            // it needs inside Bind and keeps no pointer to it.
            slot->Bind(&entry, [this](int32_t guildIdx) { OpenOtherGuild(guildIdx); });
            _spawnedRestSlots.emplace_back(slot);
        }
    BindMyGuild(data);
}

// Runs the same steps as ApplyRanking with null entries, so every podium index returns to 0 and
// the player's own row hides.
void GuildRankingPopup::ApplyEmpty() {
    BindTop(_firstFlag, _firstName, _firstPower, _firstButton, nullptr, _firstGuildIdx);
    BindTop(_secondFlag, _secondName, _secondPower, _secondButton, nullptr, _secondGuildIdx);
    BindTop(_thirdFlag, _thirdName, _thirdPower, _thirdButton, nullptr, _thirdGuildIdx);
    ClearRestSlots();
    if (_myGuildSlot) _myGuildSlot->Bind(nullptr, nullptr);
}

void GuildRankingPopup::BindTop(const engine::Ref<GuildIcon>& flag, const engine::Ref<engine::UiText>& name,
                                const engine::Ref<engine::UiText>& power,
                                const engine::Ref<engine::Button>& button, const GuildListEntry* entry,
                                int32_t& guildIdx) {
    // Zero stands for an empty place. The index is written even when the flag, name or power
    // widget isn't wired, since both the button state below and the tap handler read it.
    guildIdx = entry ? entry->GuildIdx : 0;
    if (flag) {
        flag->GetNode()->SetActive(entry != nullptr);
        if (entry) flag->Bind(entry->IconIndex);
    }
    if (name) {
        // A guild's name goes through ShowLiteralText because it is text typed by players; the
        // empty place just clears the label.
        if (entry)
            name->ShowLiteralText(entry->Name);
        else
            name->SetText("");
    }
    if (power) power->SetText(entry ? GuildUtils::FormatCombatPower(entry->CombatPowerTotal) : std::string());
    if (button) button->SetInteractable(guildIdx > 0);
}

// The player's guild stands in its own row only when the ranking holds it.
void GuildRankingPopup::BindMyGuild(const GuildGroupRankingResponse& data) {
    if (!_myGuildSlot) return;
    if (data.my_guild_idx)
        for (size_t i = 0; i < data.ranking.size(); ++i) {
            if (data.ranking[i].guild_idx != *data.my_guild_idx) continue;
            // The server's rank wins when it is at least 1; otherwise the position counts. For a
            // guild found at i = 4, my_rank 7 shows 7, while a missing or zero my_rank shows 5.
            const int32_t myRank = data.my_rank.value_or(0);
            const GuildListEntry entry = GuildConvert::ToListEntry(
                data.ranking[i], myRank >= 1 ? myRank : static_cast<int32_t>(i + 1));
            _myGuildSlot->Bind(&entry, [this](int32_t guildIdx) { OpenOtherGuild(guildIdx); });
            return;
        }
    // Reached when the response names no guild for the player or the ranking doesn't contain it;
    // the null entry hides the row.
    _myGuildSlot->Bind(nullptr, nullptr);
}

void GuildRankingPopup::ClearRestSlots() {
    for (auto& slot : _spawnedRestSlots)
        if (slot) slot->GetNode()->Destroy();
    _spawnedRestSlots.clear();
}

void GuildRankingPopup::OpenOtherGuild(int32_t guildIdx) {
    // Empty podium places carry 0, so a tap on one ends here without a request.
    if (guildIdx < 1) return;
    OpenOtherGuildAsync(guildIdx).Forget();
}

// Uses no member of the popup after the wait, so it doesn't depend on the popup still being open
// when the reply comes. A change that reads members there would need a guarded reference, as
// GuildShopPopup holds.
engine::Task<> GuildRankingPopup::OpenOtherGuildAsync(int32_t guildIdx) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    auto reply = co_await GuildUtils::WithLoadingPopup(server->GetGuildByUidAsync(guildIdx));
    // Each level is checked before the next is read. A reply without an error but without a guild
    // also falls through to the error toast.
    if (reply && !reply->hasError && reply->data && reply->data->guild) {
        if (auto ui = UIManager::Find()) ui->Show<GuildHallUI>({GuildConvert::ToModel(*reply->data->guild)});
        co_return;
    }
    GuildUtils::ShowErrorToast(reply);
}

void GuildRankingPopup::OnCloseClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildRankingPopup>();
}

}  // namespace cb
