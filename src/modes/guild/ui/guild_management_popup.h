// The administration of the player's own guild: its UID, name, notice, introduction, flag and join
// type, the review of applicants, and leaving. Officers edit the texts and review; the leader alone
// renames, changes the flag and the join type. A join type switched on the toggle is sent only
// before the popup moves on (an edit, the review, leaving, closing).
#pragma once
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_models.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class TextInput;
class Toggle;
class UiText;
}  // namespace engine

namespace cb {

class GuildIcon;
struct GuildJoinTypeChangedMessage;
struct GuildLeaderChangedMessage;
struct GuildLeftMessage;
struct GuildUpdatedMessage;

class GuildManagementPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _guildUidText;
    engine::Ref<engine::Button> _guildUidCopyButton;
    engine::Ref<GuildIcon> _guildIcon;
    engine::Ref<engine::Node> _guildIconChangeIndicator;
    engine::Ref<engine::TextInput> _nameInput;
    engine::Ref<engine::TextInput> _noticeInput;
    engine::Ref<engine::TextInput> _introInput;
    engine::Ref<engine::Button> _nameEditButton;
    engine::Ref<engine::Button> _noticeEditButton;
    engine::Ref<engine::Button> _introEditButton;
    engine::Ref<engine::Node> _joinTypeSection;
    engine::Ref<engine::Toggle> _freeJoinToggle;
    engine::Ref<engine::Button> _joinRequestManagementButton;
    engine::Ref<engine::Button> _leaveButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    FIELDS(_guildUidText, _guildUidCopyButton, _guildIcon, _guildIconChangeIndicator, _nameInput,
           _noticeInput, _introInput, _nameEditButton, _noticeEditButton, _introEditButton, _joinTypeSection,
           _freeJoinToggle, _joinRequestManagementButton, _leaveButton, _closeButton, _backgroundButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    static bool IsNameValid(const std::string& name, std::string& reasonKey);
    // The key of a notice or introduction that may not be sent, empty when it may; an empty text is
    // dropped in silence and so has no key either.
    static std::string TextProblem(const std::string& text, int32_t maxBytes, std::string_view invalidKey);

    bool IsNameEditMode() const { return _nameEditMode; }
    const std::optional<EGuildJoinType>& PendingJoinType() const { return _pendingJoinType; }

protected:
    void OnCreate() override;

private:
    enum class Field { Name, Notice, Intro };

    void RefreshRole();
    void ApplyGuildToView();
    void BindControls(bool bind);
    void WireEvents(bool subscribe);
    void RefreshEditButtons();
    bool& EditMode(Field field);
    engine::Ref<engine::TextInput>& Input(Field field);
    std::string StoredText(Field field) const;
    void EnterEditMode(Field field);
    void ExitEditMode(Field field, bool apply);
    void RevertInput(Field field);
    void OnEndEdit(Field field);
    void OnFreeJoinToggleChanged(bool on);
    void OnGuildIconClicked();
    void OnUidCopyClicked();

    engine::Task<> PrewarmJoinRequestsAsync();
    engine::Task<> DoEditEnterAsync(Field field);
    engine::Task<> DeferredExitEditModeAsync(Field field);
    engine::Task<> DoApplyNameAsync(std::string name);
    engine::Task<> DoApplyTextAsync(Field field, std::string text);
    engine::Task<> DoApplyIconAsync(int32_t iconIndex);
    engine::Task<> DoOpenJoinRequestManagementAsync();
    engine::Task<> FlushPendingJoinTypeAsync();
    engine::Task<> DoLeaveFlowAsync();
    engine::Task<> DoLeaveAsync();
    engine::Task<> DoCloseFlowAsync();

    void OnGuildUpdated(const GuildUpdatedMessage&);
    void OnGuildLeft(const GuildLeftMessage&);
    void OnLeaderChanged(const GuildLeaderChangedMessage&);
    void OnJoinTypeChanged(const GuildJoinTypeChangedMessage& message);

    bool _isLeader = false;
    std::optional<EGuildJoinType> _pendingJoinType;
    bool _nameEditMode = false;
    bool _noticeEditMode = false;
    bool _introEditMode = false;
};

}  // namespace cb
