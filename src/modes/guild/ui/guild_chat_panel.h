// The guild chat of the guild lobby. Folded, it is the one-line strip; opened, a list of lines
// with day separators, newest at the bottom, an input with its send button, the gift box, a jump
// to the newest line and a lock that keeps it open. The guild manager polls; the panel loads the
// newest page as it opens and older pages at the top, shows a sent line at once and swaps in the
// server's line, and keeps each line once whichever way it came.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "modes/guild/guild_models.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class TextInput;
class Toggle;
}  // namespace engine

namespace cb {

class LobbyChatUI;
class LoopGridView;
class LoopGridViewItem;
struct GuildChatReceivedMessage;
struct GuildGiftClaimStateChangedMessage;
struct GuildLevelUpMessage;
struct GuildMemberJoinedMessage;
struct GuildMemberLeftMessage;

struct ChatViewItem {
    bool IsDateSeparator = false;
    engine::DateTime SeparatorLocalDate;
    std::optional<GuildChatMessage> Chat;
};

class GuildChatPanel : public engine::Component {
public:
    static constexpr int InitialFetchLimit = 100;
    static constexpr int PageFetchLimit = 200;
    static constexpr size_t MaxRetainedMessages = 1000;
    static constexpr float ScrollTopThreshold = 0.98f;
    static constexpr float ScrollBottomEpsilon = 0.02f;
    static constexpr float JumpButtonShowThreshold = 0.15f;
    static constexpr const char* EmptyMessageKey = "guild_chat_empty_message";
    static constexpr const char* LockPrefsKey = "GuildChat.PanelLocked";

    engine::Ref<LobbyChatUI> _lobbyChatUI;
    engine::Ref<LoopGridView> _loopGridView;
    engine::Ref<engine::Node> _chatInputRoot;
    engine::Ref<engine::TextInput> _inputField;
    engine::Ref<engine::Button> _sendButton;
    engine::Ref<engine::Button> _giftButton;
    engine::Ref<engine::Button> _chatPanelCloseButton;
    engine::Ref<engine::Button> _jumpToBottomButton;
    engine::Ref<engine::Node> _topBox;
    engine::Ref<engine::Toggle> _lockToggle;
    engine::Ref<engine::Node> _loadingMoreIndicator;
    FIELDS(_lobbyChatUI, _loopGridView, _chatInputRoot, _inputField, _sendButton, _giftButton,
           _chatPanelCloseButton, _jumpToBottomButton, _topBox, _lockToggle, _loadingMoreIndicator)

    std::function<void()> OnExpandRequested;
    std::function<void()> OnCollapseRequested;

    void BindLifecycle();
    void UnbindLifecycle();
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return _expanded; }
    bool IsLocked() const { return _isLocked; }

    const std::vector<GuildChatMessage>& Messages() const { return _chatMessages; }
    const std::vector<ChatViewItem>& ViewItems() const { return _viewItems; }
    bool IsHistoryExhausted() const { return _historyExhausted; }

    // The ids of the lines the device makes: a pending line's 32 hex digits, a system line's GUID.
    static std::string NewPendingId();
    static std::string NewSystemId();
    // The view of lines in order, a separator before each first line of a device-local day.
    static std::vector<ChatViewItem> BuildViewItems(const std::vector<GuildChatMessage>& lines);

    // What the list holds, testable without a screen: an appended line, a page put in time order
    // among the held lines, the pending line swapped for the server's, and the trim after an append.
    bool AppendChat(const GuildChatMessage& chat);
    int InsertOlderPage(const std::vector<GuildChatMessage>& page);
    void ReplacePendingChat(const std::string& tempId, const GuildChatMessage& serverLine);
    void RemovePendingChat(const std::string& tempId);

private:
    void Awake() override;
    void OnDestroy() override { UnbindLifecycle(); }
    void BindControls(bool bind);
    void WireEvents(bool subscribe);
    void ApplyExpandedState(bool expanded);
    void SetExpandedVisuals(bool on);
    void ClearLines();
    void Trim();
    void AfterLinesChanged(bool invalidateHeights);
    void EnsureGridInited();
    LoopGridViewItem* ProvideItem(LoopGridView& grid, int index);
    void KeepTemplateSize(LoopGridViewItem* item, std::string_view templateName) const;
    engine::ScrollView* Scroll() const;
    void ScrollToBottomImmediate();
    engine::Task<> ScrollToBottomNextFrameAsync();
    void OnScrollChanged();
    void SetJumpButtonVisible(bool visible);
    const std::string& MyGamerId();
    std::string MyNickName() const;

    engine::Task<> InitialLoadAsync();
    engine::Task<> LoadOlderPageAsync();
    void OnSendClicked();
    std::string AddPendingChat(const std::string& text);
    engine::Task<> SendAsync(std::string text, std::string tempId);
    void AddLocalSystemLine(std::string_view key, const std::string& argument);
    void OnLockChanged(bool on);

    void OnChatReceived(const GuildChatReceivedMessage& message);
    void OnMemberJoined(const GuildMemberJoinedMessage& message);
    void OnMemberLeft(const GuildMemberLeftMessage& message);
    void OnLevelUp(const GuildLevelUpMessage& message);
    void OnGiftClaimStateChanged(const GuildGiftClaimStateChangedMessage& message);

    std::vector<GuildChatMessage> _chatMessages;
    std::set<std::string> _renderedChatIdSet;
    std::vector<ChatViewItem> _viewItems;
    std::string _cachedMyGamerId;
    bool _lifecycleBound = false;
    bool _expanded = false;
    bool _gridInited = false;
    bool _isSending = false;
    bool _isLoadingHistory = false;
    bool _historyExhausted = false;
    bool _suppressScrollEvent = false;
    bool _isLocked = false;
    bool _templatesAdded = false;
    std::map<std::string, engine::Vec2> _templateSizes;
};

}  // namespace cb
