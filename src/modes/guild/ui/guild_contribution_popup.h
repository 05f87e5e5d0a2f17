// The donation popup: the guild's flag, level and experience over the day's donations. It closes
// when the player leaves the guild and at the daily reset.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Slider;
class UiText;
}  // namespace engine

namespace cb {

class GuildContributionPanel;
class GuildIcon;
struct GuildLeftMessage;
struct GuildLevelUpMessage;
struct GuildUpdatedMessage;
struct TimeEventData;

class GuildContributionPopup : public UIBase {
public:
    static constexpr const char* DailyResetClosedKey = "guild_daily_reset_closed";

    engine::Ref<GuildContributionPanel> _contributionPanel;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::UiText> _expText;
    engine::Ref<engine::Slider> _expSlider;
    engine::Ref<GuildIcon> _guildIcon;
    FIELDS(_contributionPanel, _closeButton, _backgroundButton, _levelText, _expText, _expSlider, _guildIcon)

    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;

protected:
    void OnCreate() override;

private:
    void WireEvents(bool subscribe);
    void RefreshHeader();
    void Close();
    void OnGuildLeft(const GuildLeftMessage&);
    void OnGuildUpdated(const GuildUpdatedMessage&);
    void OnGuildLevelUp(const GuildLevelUpMessage&);
    void OnDailyReset(const TimeEventData&);
};

}  // namespace cb
