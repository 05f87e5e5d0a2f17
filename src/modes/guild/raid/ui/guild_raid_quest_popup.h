// The raid quests: the personal track, reached by the player's damage of the day, and the member
// track, reached by the guild's, each in a tab. The status comes from the guild's cache, fetched
// once when none is held.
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

class GuildRaidQuestPanel;
struct GuildLeftMessage;
struct GuildRaidQuestStatusResponse;

class GuildRaidQuestPopup : public UIBase {
public:
    static constexpr engine::Color TabActivated{1, 1, 1, 1};
    static constexpr engine::Color TabInactivated{1, 1, 1, 59.0f / 255.0f};

    engine::Ref<engine::Button> _personalTabButton;
    engine::Ref<engine::Button> _guildTabButton;
    engine::Ref<engine::UiText> _personalTabText;
    engine::Ref<engine::UiText> _guildTabText;
    engine::Ref<engine::UiImage> _tabIndicatorImage;
    engine::Ref<GuildRaidQuestPanel> _personalPanel;
    engine::Ref<GuildRaidQuestPanel> _guildPanel;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backGroundCloseButton;
    FIELDS(_personalTabButton, _guildTabButton, _personalTabText, _guildTabText, _tabIndicatorImage,
           _personalPanel, _guildPanel, _closeButton, _backGroundCloseButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void SelectTab(bool personal);
    void BindPanels(const GuildRaidQuestStatusResponse* status);

protected:
    void OnCreate() override;

private:
    engine::Task<> FetchStatusAsync();
    void OnGuildLeft(const GuildLeftMessage&);
    void Close();
};

}  // namespace cb
