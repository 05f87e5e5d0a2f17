// What a player without a guild sees on the guild tab: the server's guilds, a search by name or
// number, applying to a guild or withdrawing an application, a guild's hall as a visitor, quick
// join and the creation popup. It closes and opens the lobby once the player is in a guild.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_models.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class GuildJoinSlot;
class GuildSearchComponent;
struct GuildJoinedMessage;

class GuildJoinPopup : public UIBase {
public:
    engine::Ref<engine::Node> _slotContent;
    std::string _slotTemplate = "GuildJoinSlot";
    engine::Ref<GuildSearchComponent> _searchComponent;
    engine::Ref<engine::Button> _quickJoinButton;
    engine::Ref<engine::Button> _createButton;
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_slotContent, _slotTemplate, _searchComponent, _quickJoinButton, _createButton, _closeButton)

    std::optional<EBottomTabType> OwningBottomTab() const override { return EBottomTabType::Guild; }
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    const std::vector<engine::Ref<GuildJoinSlot>>& Slots() const { return _spawnedSlots; }

protected:
    void OnCreate() override;

private:
    void ClearSlots();
    void AddSlot(const GuildDoc& doc);
    void ApplyServerList(const ServerReply<GuildListServerResponse>& reply);
    void OnSearchResult(std::optional<GuildDoc> result);
    void OnGuildJoined(const GuildJoinedMessage& message);

    void OnApplyClicked(GuildJoinSlot* slot, const GuildListEntry& entry);
    void OnWithdrawClicked(GuildJoinSlot* slot, const GuildListEntry& entry);
    void OnShowDetail(const GuildListEntry& entry);
    void OnQuickJoinClicked();
    void OnCreateClicked();
    void OnCloseClicked();

    engine::Task<> RefreshListAsync();
    engine::Task<> ApplyAsync(engine::Ref<GuildJoinSlot> slot, int32_t guildIdx);
    engine::Task<> WithdrawAsync(engine::Ref<GuildJoinSlot> slot, int32_t guildIdx);
    engine::Task<> QuickJoinAsync();
    engine::Task<> ShowHallAsync(int32_t guildIdx);

    std::vector<engine::Ref<GuildJoinSlot>> _spawnedSlots;
    uint64_t _searchHandler = 0;
};

}  // namespace cb
