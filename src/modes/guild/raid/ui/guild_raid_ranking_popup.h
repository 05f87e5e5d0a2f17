// The raid rankings in two tabs, the guild's members and the server's guilds, fetched anew each
// time the popup opens; the rules panel lies over both.
#pragma once
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class GuildRaidGuildRankingPanel;
class GuildRaidMemberRankingPanel;
struct GuildLeftMessage;

// Both panels are filled by one load, whichever tab is showing, and SelectTab decides which of
// them is active.
class GuildRaidRankingPopup : public UIBase {
public:
    static constexpr engine::Color TabActivated{1, 1, 1, 1};
    // The same white at an alpha of 59/255, about 0.23, so an inactive tab's label is dimmed, not
    // recoloured.
    static constexpr engine::Color TabInactivated{1, 1, 1, 59.0f / 255.0f};

    engine::Ref<engine::Button> _memberTabButton;
    engine::Ref<engine::Button> _guildTabButton;
    engine::Ref<engine::UiText> _memberTabText;
    engine::Ref<engine::UiText> _guildTabText;
    engine::Ref<engine::UiImage> _tabIndicatorImage;
    engine::Ref<GuildRaidMemberRankingPanel> _memberPanel;
    engine::Ref<GuildRaidGuildRankingPanel> _guildPanel;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _infoButton;
    engine::Ref<engine::Node> _infoPanel;
    engine::Ref<engine::Button> _infoPanelCloseButton;
    // Tapping the background hides the info panel, just as its close button does; the popup itself
    // stays open.
    engine::Ref<engine::Button> _infoPanelBackground;
    FIELDS(_memberTabButton, _guildTabButton, _memberTabText, _guildTabText, _tabIndicatorImage, _memberPanel,
           _guildPanel, _closeButton, _infoButton, _infoPanel, _infoPanelCloseButton, _infoPanelBackground)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    // True selects the member tab, false the guild tab.
    void SelectTab(bool members);

protected:
    void OnCreate() override;

private:
    // Leaves the panels as they are when there is no guild manager or the reply carries an error
    // or no data.
    engine::Task<> LoadAsync();
    void ShowInfo(bool shown);
    // Closes the popup, since the member ranking belongs to the guild just left.
    void OnGuildLeft(const GuildLeftMessage&);
    void Close();
};

}  // namespace cb
