// The guild's missions: the quest panel, and the way to the day's donations.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
}  // namespace engine

namespace cb {

class GuildQuestPanel;
class UIManager;
struct GuildLeftMessage;

// Opened and Closed frame the work of the quest panel, and the popup hides itself when the player
// leaves the guild.
class GuildMissionPopup : public UIBase {
public:
    engine::Ref<GuildQuestPanel> _questPanel;
    engine::Ref<engine::Button> _openContributionButton;
    engine::Ref<engine::Button> _closeButton;
    // Runs the same handler as _closeButton.
    engine::Ref<engine::Button> _backGroundCloseButton;
    FIELDS(_questPanel, _openContributionButton, _closeButton, _backGroundCloseButton)

    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void OnCloseClicked();
    void OnContributionClicked();
    void OnGuildLeft(const GuildLeftMessage&);
    // Waits for a request only when the cached donation data is not fresh.
    engine::Task<> OpenContributionPopupAsync();

    // Looked up once in OnCreate; it may be null, so it is tested before use.
    engine::Ref<UIManager> _uiManager;
};

}  // namespace cb
