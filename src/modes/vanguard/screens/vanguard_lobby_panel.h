// The duel lobby's main page: the standing (tier, points in the division, medals), the season's
// time left, the fortress attack, the reward charges, the next match's enemies, and the buttons to
// the mode's other screens; its match button finds an opponent and loads the battle.
#pragma once
#include <string>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "engine/values/time_span.h"
#include "server/services/vanguard_tier.h"

namespace engine {
class Button;
class Node;
class Slider;
class Toggle;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class InputDismissTooltip;
class TopCurrencyBoxComponent;
class VanguardLobbyUI;
class VanguardMedalPanel;
class VanguardManager;
struct CurrencyChangedEventData;

class VanguardLobbyPanel : public engine::Component {
public:
    engine::Ref<engine::Button> _backButton, _infoButton, _milestoneButton, _tierBadgeButton,
        _leaderboardButton, _shopButton, _fortressButton, _unitSetupButton, _lineupButton, _duelButton,
        _duelContinueButton, _matchButton, _extraRewardButton, _autoPatrolButton;
    engine::Ref<engine::UiText> _seasonTimeText, _tierNameText, _progressText, _attackText, _extraRewardText,
        _duelTokenText;
    engine::Ref<VanguardMedalPanel> _medalPanel;
    engine::Ref<engine::UiImage> _tierBadgeImage;
    engine::Ref<engine::Slider> _progressSlider;
    std::vector<engine::Ref<engine::UiImage>> _nextEnemyIcons;
    engine::Ref<engine::Node> _unitSetupPointer, _matchPointer;
    engine::Ref<engine::Toggle> _autoModeToggle;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::TemplateRef _tooltipTemplate;
    FIELDS(_backButton, _infoButton, _milestoneButton, _tierBadgeButton, _leaderboardButton, _shopButton,
           _fortressButton, _unitSetupButton, _lineupButton, _duelButton, _duelContinueButton, _matchButton,
           _extraRewardButton, _autoPatrolButton, _seasonTimeText, _tierNameText, _progressText, _attackText,
           _extraRewardText, _medalPanel, _duelTokenText, _tierBadgeImage, _progressSlider, _nextEnemyIcons,
           _unitSetupPointer, _matchPointer, _autoModeToggle, _topCurrencyBox, _tooltipTemplate)

    void Initialize(VanguardLobbyUI* screen);
    void Refresh();
    void Cleanup();
    EVanguardTier CurrentTier() const;
    // Whether a match start is under way: a second press waits for it.
    bool IsStartingMatch() const { return _startingMatch; }
    // The whole minutes to the next reward charge, rounded up from the time in single precision.
    static int32_t ChargeMinutes(engine::TimeSpan untilCharge);

private:
    void BindButtons();
    void BindBadges();
    void RefreshAll();
    void RefreshTier();
    void RefreshCounters();
    void RefreshDuelButtons();
    void RefreshTutorialPointers();
    void RefreshNextEnemies();
    engine::Task<> SeasonTimerLoopAsync(engine::CancelToken token);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnStatUpgraded();
    void OnDuelStateChanged();
    void OnTutorialStepChanged();
    void OnBack();
    void OnClickFortressAttack();
    void OnLeaderboard();
    void OnUnitSetup();
    void OnDuel();
    void OnAutoPatrol();
    void OnMatch();
    void OnAutoModeToggleChanged(bool on);
    void OnClickExtraReward();
    std::string BuildExtraRewardTooltipMessage();
    engine::Task<> ExtraRewardTooltipLoopAsync(engine::CancelToken token);
    engine::Task<> ShowEnemyResistTooltipAsync(int32_t round, engine::Ref<engine::Node> anchor);
    InputDismissTooltip* MakeTooltip(engine::Ref<InputDismissTooltip>& tooltip, const char* name);
    engine::Task<> StartMatchAsync();

    engine::Ref<VanguardManager> _manager;
    VanguardLobbyUI* _screen = nullptr;
    bool _bound = false;
    bool _startingMatch = false;
    engine::Fresh<engine::CancelSource> _timerCts;
    engine::Fresh<engine::CancelSource> _extraRewardTooltipCts;
    engine::Ref<InputDismissTooltip> _enemyResistTooltip, _extraRewardTooltip;
};

}  // namespace cb
