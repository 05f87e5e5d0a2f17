// The guild ranking of the player's server group as the server sent it: a podium of the first
// three, every guild below it, and the player's own guild in its own row. A tap opens that
// guild's hall.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_models.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class GuildIcon;
class GuildRankingSlot;

// Holds the widgets of the three podium places as parallel groups of flag, name, power and button,
// each paired with a private index. BindTop fills one group at a time, so a new podium widget has
// to be added to all three groups, to FIELDS and to each BindTop call.
class GuildRankingPopup : public UIBase {
public:
    engine::Ref<GuildIcon> _firstFlag;
    engine::Ref<engine::UiText> _firstName;
    engine::Ref<engine::UiText> _firstPower;
    engine::Ref<engine::Button> _firstButton;
    engine::Ref<GuildIcon> _secondFlag;
    engine::Ref<engine::UiText> _secondName;
    engine::Ref<engine::UiText> _secondPower;
    engine::Ref<engine::Button> _secondButton;
    engine::Ref<GuildIcon> _thirdFlag;
    engine::Ref<engine::UiText> _thirdName;
    engine::Ref<engine::UiText> _thirdPower;
    engine::Ref<engine::Button> _thirdButton;
    engine::Ref<engine::Node> _listContent;
    // The template instantiated for each list row. An empty name, or no _listContent, leaves the
    // list out while the podium and the player's own row are still filled.
    std::string _slotTemplate = "GuildRankingSlot";
    engine::Ref<GuildRankingSlot> _myGuildSlot;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundCloseButton;
    FIELDS(_firstFlag, _firstName, _firstPower, _firstButton, _secondFlag, _secondName, _secondPower,
           _secondButton, _thirdFlag, _thirdName, _thirdPower, _thirdButton, _listContent, _slotTemplate,
           _myGuildSlot, _closeButton, _backgroundCloseButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // Can be called again while the popup is open: it replaces the podium, the rows and the
    // player's own row.
    void ApplyRanking(const GuildGroupRankingResponse& data);
    void ApplyEmpty();
    // A reference to the live vector, which the next fill or closing empties.
    const std::vector<engine::Ref<GuildRankingSlot>>& RestSlots() const { return _spawnedRestSlots; }
    void OpenOtherGuild(int32_t guildIdx);

protected:
    void OnCreate() override;

private:
    // Writes through guildIdx, which must be the member that the same button's handler reads.
    void BindTop(const engine::Ref<GuildIcon>& flag, const engine::Ref<engine::UiText>& name,
                 const engine::Ref<engine::UiText>& power, const engine::Ref<engine::Button>& button,
                 const GuildListEntry* entry, int32_t& guildIdx);
    void BindMyGuild(const GuildGroupRankingResponse& data);
    void ClearRestSlots();
    engine::Task<> OpenOtherGuildAsync(int32_t guildIdx);
    void OnCloseClicked();

    // The rows this popup spawned and has to destroy. ClearRestSlots tests each reference first,
    // as a row may already be gone.
    std::vector<engine::Ref<GuildRankingSlot>> _spawnedRestSlots;
    // Guild numbers behind the podium buttons; 0 means the place is empty and its button can't be
    // pressed.
    int32_t _firstGuildIdx = 0;
    int32_t _secondGuildIdx = 0;
    int32_t _thirdGuildIdx = 0;
};

}  // namespace cb
