// The guild hub: the guild's flag, name and level, the six ways into the guild's content, the chat
// area that folds between a strip and a tall view, and the music of the guild.
#pragma once
#include <optional>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
// Forward declarations suffice because the members below are only Refs; the source file includes
// the full types.
class Button;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class GuildChatPanel;
class GuildLobbyMemberWanderer;
struct Guild;
struct GuildLeftMessage;
struct GuildUpdatedMessage;

// State is set up in Opened and taken down in Closed, so one instance can be opened repeatedly.
// Event handlers are removed in OnDestroy as well.
class GuildLobbyUI : public UIBase {
public:
    // Heights given to the chat root by ApplyChatExpandedState; no size between them is used.
    static constexpr float CollapsedChatHeight = 100;
    static constexpr float ExpandedChatHeight = 2400;
    static constexpr const char* GuildLobbyBGM = "guild_lobby_bgm";
    // Closed starts this track again, whichever way the screen was closed.
    static constexpr const char* MainLobbyBGM = "lobby_bgm";
    // Shared by the hall and the missions; the discount has its own key.
    static constexpr const char* LoadFailedKey = "guild_load_failed";
    static constexpr const char* DiscountLoadFailedKey = "guild_discount_load_failed";

    engine::Ref<engine::UiImage> _guildIconImage;
    engine::Ref<engine::UiText> _guildNameText;
    engine::Ref<engine::UiText> _guildLevelText;
    engine::Ref<engine::Button> _hallButton;
    engine::Ref<engine::Button> _raidButton;
    engine::Ref<engine::Button> _missionButton;
    // Opens the discount popup, through OnDiscountClicked.
    engine::Ref<engine::Button> _supplyButton;
    engine::Ref<engine::Button> _shopButton;
    // Opens the personnel office screen.
    engine::Ref<engine::Button> _minionCoopButton;
    engine::Ref<engine::RectTransform> _guildChatRoot;
    engine::Ref<GuildChatPanel> _chatPanel;
    engine::Ref<GuildLobbyMemberWanderer> _memberWanderer;
    engine::Ref<engine::Button> _chatBackdropButton;
    engine::Ref<engine::Button> _closeButton;
    // Names every widget Ref declared above, so a new one belongs here too.
    FIELDS(_guildIconImage, _guildNameText, _guildLevelText, _hallButton, _raidButton, _missionButton,
           _supplyButton, _shopButton, _minionCoopButton, _guildChatRoot, _chatPanel, _memberWanderer,
           _chatBackdropButton, _closeButton)

    std::optional<EBottomTabType> OwningBottomTab() const override { return EBottomTabType::Guild; }
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void ExpandChat();
    void CollapseChat();
    bool IsChatExpanded() const { return _isChatExpanded; }

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    // Null is allowed here and in BeginMemberStage, and means that no guild is known.
    void RenderHeader(const Guild* guild);
    void BeginMemberStage(const Guild* guild);
    void BindButtons();
    void UnbindButtons();
    void WireGuildEvents(bool subscribe);
    // `force` applies the layout even when the state is unchanged, as opening the screen needs.
    void ApplyChatExpandedState(bool expanded, bool force);
    void OnChatBackdropClicked();

    void OnHallClicked();
    void OnRaidClicked();
    void OnQuestClicked();
    void OnDiscountClicked();
    void OnShopClicked();
    void OnMinionCoopClicked();
    void OnCloseClicked();
    void OnGuildLeft(const GuildLeftMessage& message);
    void OnGuildUpdated(const GuildUpdatedMessage& message);

    // The click handlers start these tasks without awaiting them, so each reports its own failure.
    engine::Task<> OpenHallAsync();
    engine::Task<> OpenMissionAsync();
    void OpenDiscount();
    engine::Task<> OpenDiscountColdAsync();

    // Both the answer of IsChatExpanded and the guard against applying the same size twice.
    bool _isChatExpanded = false;
};

}  // namespace cb
