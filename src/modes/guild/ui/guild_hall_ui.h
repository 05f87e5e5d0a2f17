// The guild hall: one guild's header (flag, name, combat power, introduction, number, level and
// members) and its member list. For the player's own guild it carries the member actions and the
// ways to management, the ranking and the level's effects; another guild is shown read-only.
#pragma once
#include <optional>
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
class Slider;
class UiText;
}  // namespace engine

namespace cb {

class GuildIcon;
class GuildMemberSlot;
// Declared by name only: the inline handlers below take these messages by reference without
// reading them, so this header does not need their definitions. A handler that starts to use a
// field needs the full message type.
struct GuildLeftMessage;
struct GuildUpdatedMessage;
struct GuildMemberJoinedMessage;
struct GuildMemberLeftMessage;
struct GuildLeaderChangedMessage;

// One screen serves two modes, told apart by whether _otherGuild holds a guild. Four kinds of news
// about the player's own guild meet in one handler, while leaving the guild has its own.
class GuildHallUI : public UIBase {
public:
    engine::Ref<GuildIcon> _flagIcon;
    engine::Ref<engine::UiText> _guildName;
    engine::Ref<engine::UiText> _combatPowerText;
    engine::Ref<engine::UiText> _introText;
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::UiText> _expText;
    engine::Ref<engine::UiText> _memberCountText;
    engine::Ref<engine::UiText> _uidText;
    engine::Ref<engine::Slider> _expSlider;
    engine::Ref<engine::Button> _uidCopyButton;
    engine::Ref<engine::Button> _managementButton;
    engine::Ref<engine::Button> _rankingButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _buffButton;
    engine::Ref<engine::Node> _ownerControlsRoot;
    engine::Ref<engine::Node> _buffRoot;
    engine::Ref<engine::Node> _slotContent;
    std::string _slotTemplate = "GuildMemberSlot";
    engine::Ref<engine::Node> _emptyLabel;
    engine::Ref<engine::Node> _memberPanel;
    engine::Ref<engine::Button> _bgCloseButton;
    engine::Ref<engine::Button> _memberInfoButton;
    engine::Ref<engine::Button> _memberKickButton;
    engine::Ref<engine::Button> _memberRankButton;
    engine::Ref<engine::UiText> _memberRankButtonText;
    FIELDS(_flagIcon, _guildName, _combatPowerText, _introText, _levelText, _expText, _memberCountText,
           _uidText, _expSlider, _uidCopyButton, _managementButton, _rankingButton, _closeButton, _buffButton,
           _ownerControlsRoot, _buffRoot, _slotContent, _slotTemplate, _emptyLabel, _memberPanel,
           _bgCloseButton, _memberInfoButton, _memberKickButton, _memberRankButton, _memberRankButtonText)

    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // Tests whether a guild is stored, not what is in it: a visited guild with no members still
    // counts as another guild.
    bool IsOtherGuild() const { return _otherGuild.has_value(); }
    const Guild* ShownGuild() const;
    // Hands out the screen's own list by reference, so the caller sees it change when the rows do;
    // copy it first if a steady set is needed.
    const std::vector<engine::Ref<GuildMemberSlot>>& Slots() const { return _spawnedSlots; }
    void OnSlotClicked(GuildMemberSlot* slot);
    void OnMemberInfoClicked();
    void OnMemberKickClicked();
    void OnMemberRankClicked();

protected:
    void OnCreate() override;

private:
    void ReadMode(const UIParams& params);
    void ApplyOwnerControls();
    void BindButtons();
    void WireEvents(bool subscribe);
    void Refresh();
    void RenderHeader(const Guild* guild);
    void RebuildMembers(const Guild* guild);
    void CloseMemberPanel();
    // Returns the member by value, so the result does not depend on a slot or on _sortedMembers
    // staying as they are. An empty optional stands for no member.
    std::optional<GuildMember> TakeActiveMember();
    void OnOwnGuildChanged();
    // This and the next three drop the message and pass on only that something changed, so
    // OnOwnGuildChanged has to get the new state from elsewhere.
    void OnGuildUpdated(const GuildUpdatedMessage&) { OnOwnGuildChanged(); }
    void OnMemberJoined(const GuildMemberJoinedMessage&) { OnOwnGuildChanged(); }
    void OnMemberLeft(const GuildMemberLeftMessage&) { OnOwnGuildChanged(); }
    void OnLeaderChanged(const GuildLeaderChangedMessage&) { OnOwnGuildChanged(); }
    // Stays out of the shared path above and receives the message itself, so leaving can be
    // handled apart from a mere change.
    void OnGuildLeft(const GuildLeftMessage& message);
    void OpenRanking();
    engine::Task<> OpenRankingAsync();
    void Close();

    std::vector<engine::Ref<GuildMemberSlot>> _spawnedSlots;
    // Holds copies of the members, so putting them in order here leaves the guild's own list as it
    // was.
    std::vector<GuildMember> _sortedMembers;
    engine::Ref<GuildMemberSlot> _activeSlot;
    // Empty means the player's own guild. It is held by value because the join popup passes a
    // guild converted on the spot, which has no other lasting owner.
    std::optional<Guild> _otherGuild;
};

}  // namespace cb
