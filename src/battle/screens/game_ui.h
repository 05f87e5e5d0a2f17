// The battle's heads-up display, open for the whole stage: stage name, the hidden game clock (shown
// and counting down in the punch king mode), the speed, pause and chosen-cards buttons, the mode
// counters, the health bars of the bunker, the boss and the elites, the hero's steampack gauge
// and the enemy information panel.
//
// It also owns three pieces of battle behaviour: the game speed (a table chosen by the player's
// membership; `UserSelectedSpeed` is what every pausing screen gives back), the time-up game over
// of the countdown, and the tutorial's initial 4x boost, which ends when the clock reaches 7 s.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "battle/screens/health_layer_colors.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/templates/template_ref.h"
#include "engine/values/ordered_map.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Camera;
class Node;
class RectTransform;
class Slider;
class Tween;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BaseEnemyController;
class EliteHealthBar;
class EnemyInfoUI;
class MarineController;
class ProgressUI;
struct BaseDamageEventData;
struct BaseHealEventData;
struct BossHealthUpdateEventData;
struct EliteHealthUpdateEventData;
struct GuildRaidDamageEventData;
struct PunchKingDamageEventData;
struct PunchKingGameOverEventData;
struct StageDataSO;
struct StageEventData;
struct SteampackUpdateEventData;

// Holds both the widgets and the state of the running stage. The widgets are references that may
// be empty, and the code tests each one before use, so a layout without some panel still works.
// The mode flags live from ShowModePanels to EndStage; the speed choice outlives the stage.
class GameUI : public UIBase {
public:
    // Measured on GameElapsedTime, which counts up even while the display counts down. The boost
    // is over at exactly 7, not only after it.
    static constexpr float INITIAL_BOOST_DURATION = 7.0f;
    static constexpr float INITIAL_BOOST_SPEED = 4.0f;
    static constexpr const char* PRIORITY_TARGET_PREF_KEY = "PriorityTargetEnabled";
    static constexpr float PUNCHKING_DAMAGE_UPDATE_DURATION = 0.3f;
    static constexpr float GUILDRAID_DAMAGE_UPDATE_DURATION = 0.3f;
    static constexpr int32_t kSpeedUnlockStageId = 2002;

    // Game info and buttons.
    engine::Ref<engine::UiText> _stageNameText;
    // Only the box is hidden outside the punch king mode. The clock and its text go on running
    // behind it, since the boost depends on them.
    engine::Ref<engine::Node> _gameTimeBox;
    engine::Ref<engine::UiText> _gameTimeText;
    engine::Ref<engine::Button> _gameSpeedButton;
    engine::Ref<engine::UiImage> _gameSpeedButtonImage;
    std::vector<std::string> _gameSpeedSprites;
    engine::Ref<engine::Button> _priorityTargetButton;
    engine::Ref<engine::UiImage> _priorityTargetButtonImage;
    engine::Ref<engine::Button> _pauseButton;
    engine::Ref<engine::Button> _selectedCardsInfoButton;
    engine::Ref<EnemyInfoUI> _enemyInfoUI;
    engine::Ref<engine::Node> _arkRemainingEnemyPanel;
    engine::Ref<engine::UiText> _arkRemainingEnemyText;
    // Shared by two modes: the punch king's points and the guild raid's damage. Whatever hides it
    // for one mode must run before the other shows it.
    engine::Ref<engine::Node> _punchKingPointPanel;
    engine::Ref<engine::UiText> _punchKingPointText;
    // Hidden while the punch king or guild raid panels are up.
    engine::Ref<ProgressUI> _progressUI;
    engine::Ref<engine::Node> _hordeBuffPanel;
    std::vector<engine::Ref<engine::Node>> _hordeBuffIcons;  // each with the horde's icon component
    // Applied to the button at creation, when targeting is on by default.
    engine::Color _priorityTargetActiveColor = engine::Color::White();
    engine::Color _priorityTargetInactiveColor{0.5f, 0.5f, 0.5f, 1};

    // Health bars and the steampack gauge.
    engine::Ref<engine::Node> _baseHealthPanel;
    engine::Ref<engine::Slider> _baseHealthSlider;
    engine::Ref<engine::UiImage> _baseHealthFillImage;
    engine::Ref<engine::UiText> _baseHealthText;
    engine::Ref<engine::Node> _baseDamageTextParent;
    engine::Ref<engine::Node> _bossHealthPanel;
    engine::Ref<engine::UiText> _bossNameText;
    engine::Ref<engine::Slider> _bossHealthSlider;
    engine::Ref<engine::UiImage> _bossHealthFillImage;
    engine::Ref<engine::UiImage> _bossHealthBackgroundImage;
    engine::Ref<engine::UiText> _bossHealthPhaseText;
    engine::TemplateRef _eliteHealthBarPrefab;
    engine::Ref<engine::Node> _eliteHealthBarContainer;
    engine::Ref<engine::Node> _steampackPanel;
    engine::Ref<engine::Slider> _steampackSlider;
    engine::Ref<engine::UiImage> _steampackFillImage;
    HealthLayerColors::Palette _bossHealthColors = HealthLayerColors::kDefaultPalette;
    engine::Color _bossHealthFinalBackgroundColor = HealthLayerColors::kDefaultFinalBackground;
    engine::Color _baseHealthHighColor{0, 1, 0, 1};
    engine::Color _baseHealthMediumColor{1, 0.9215686f, 0.0156863f, 1};
    engine::Color _baseHealthLowColor{1, 0, 0, 1};
    engine::Vec2 _uiOffset{0, -80};
    // The gauge starts in the inactive colour, with its slider at 0 on a scale from 0 to 1.
    engine::Color _steampackActiveColor{0, 1, 0.97f, 1};
    engine::Color _steampackInactiveColor{0.1f, 0.58f, 0.61f, 1};

    FIELDS(_stageNameText, _gameTimeBox, _gameTimeText, _gameSpeedButton, _gameSpeedButtonImage,
           _gameSpeedSprites, _priorityTargetButton, _priorityTargetButtonImage, _pauseButton,
           _selectedCardsInfoButton, _enemyInfoUI, _arkRemainingEnemyPanel, _arkRemainingEnemyText,
           _punchKingPointPanel, _punchKingPointText, _progressUI, _hordeBuffPanel, _hordeBuffIcons,
           _priorityTargetActiveColor, _priorityTargetInactiveColor, _baseHealthPanel, _baseHealthSlider,
           _baseHealthFillImage, _baseHealthText, _baseDamageTextParent, _bossHealthPanel, _bossNameText,
           _bossHealthSlider, _bossHealthFillImage, _bossHealthBackgroundImage, _bossHealthPhaseText,
           _eliteHealthBarPrefab, _eliteHealthBarContainer, _steampackPanel, _steampackSlider,
           _steampackFillImage, _bossHealthFinalBackgroundColor, _baseHealthHighColor, _baseHealthMediumColor,
           _baseHealthLowColor, _uiOffset, _steampackActiveColor, _steampackInactiveColor)

    // Speed tables, read only.
    static const std::vector<float> _unlockedGameSpeedValues;
    static const std::vector<float> _clearedGameSpeedValues;
    static const std::vector<float> _membershipGameSpeedValues;
    static const std::vector<float> _tripleSpeedGameSpeedValues;
    static const std::vector<float> _arkMembershipGameSpeedValues;
    static const std::vector<float> _arkTripleSpeedGameSpeedValues;

    void Opened(const UIParams& params) override;

    // May be called before StageStarted: the stage's start resets the elapsed time only when no
    // countdown is set.
    void SetCountdownMode(float countdownSeconds);
    // Also called by EndStage, so a countdown never carries over into the next stage.
    void ResetToNormalMode();
    // Clears the flag and leaves the time scale as it is: a caller that wants the normal speed
    // back has to set it to UserSelectedSpeed.
    void StopInitialBoost() { _isInitialBoostActive = false; }
    // Changes nothing, in spite of its name: it reports whether the boost is on. Keep the answer,
    // set your own time scale, and hand the answer to ResumeInitialBoost when done.
    bool PauseInitialBoost() const { return _isInitialBoostActive; }
    // With false it does nothing, so a caller can pass on what PauseInitialBoost returned without
    // testing it.
    void ResumeInitialBoost(bool shouldResume);
    bool IsPriorityTargetEnabled() const { return _isPriorityTargetEnabled; }
    // The player's choice, not the speed in force: during the boost the time scale is 4 while this
    // keeps its own value.
    float UserSelectedSpeed() const { return _userSelectedSpeed; }
    bool IsInitialBoostActive() const { return _isInitialBoostActive; }
    // Goes back to 0 when a stage starts without a countdown, when a countdown is set and when one
    // is reset.
    float GameElapsedTime() const { return _gameElapsedTime; }

    // The speed table that applies now, decided anew on every call.
    const std::vector<float>& GameSpeedValues() const;
    // The face of the speed button for a speed: 3 from 2.8, 2 from 2, 1 from 1.5, else 0.
    static int SpeedFaceIndex(float speed);
    // "{0:00}:{1:00}" of whole minutes and seconds.
    static std::string FormatClock(float seconds);
    // The stage name as the HUD shows it: the floor title in the race tower, else the localized key.
    static std::string ResolveStageDisplayName(int32_t stageId, const std::string& stageNameKey);

    void OnGameSpeedButtonClicked();
    void OnPriorityTargetButtonClicked();
    void OnPauseButtonClicked();
    void OnSelectedCardsInfoButtonClicked();

protected:
    void OnCreate() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Creation steps.
    void SetupSteampackPanel();
    void SetupGameInfo();
    void SetupGameSpeed();
    void SetupArkPanel();
    void SetupHordePanel();
    void SetupButtons();

    // Speed.
    void ApplySpeedStep(int index);
    void UpdateSpeedButtonFace();
    void ValidateAndAdjustGameSpeed();
    void SelectFastestSpeed();
    bool HasSpeedEntitlement() const;

    // Stage and clock.
    void HandleStageStarted(const StageEventData& data);
    // Ignores the event's data: completion and stopping lead to the same clean-up.
    void HandleStageEnded(const StageEventData& data);
    void HandleStageStopped();
    void EndStage();
    void ShowStageName(const StageDataSO& stage);
    // Works from the stage id and the scene's mode together, because some id ranges overlap.
    void ShowModePanels(int32_t stageId);
    void ShowPunchKingPanels();
    void ShowGuildRaidPanels();
    void StartGameClock();
    void SetupHordeBuffIcons();
    // Returns plain pointers for a single call into the horde mode; the nodes stay held by
    // _hordeBuffIcons.
    std::vector<engine::Node*> HordeBuffIconNodes() const;
    void UpdateGameClock();
    void CheckInitialBoost();
    void UpdateArkRemainingEnemies();
    void HandleTimeUp();
    void UpdatePauseButtonVisibility();
    // Static, because the tutorial watcher hands the owner back as a plain object.
    static void OnTutorialStepChanged(engine::Object* self);

    // Mode counters.
    void HandlePunchKingGameStart();
    void HandlePunchKingDamageUpdated(const PunchKingDamageEventData& data);
    void HandlePunchKingGameOver(const PunchKingGameOverEventData& data);
    void HandleGuildRaidDamageUpdated(const GuildRaidDamageEventData& data);
    void ShowPunchKingDamage();
    void KillPunchKingCountUp();
    void KillGuildRaidCountUp();

    // Gauges (game_ui_gauges.cpp).
    void HandleBaseDamaged(const BaseDamageEventData& data);
    void HandleBaseHealed(const BaseHealEventData& data);
    void ShowBaseHealth(float current, float max);
    void ShowBaseFloatingNumber(float amount, bool isHeal);
    void HandleBossHealthUpdate(const BossHealthUpdateEventData& data);
    void HandleEliteHealthUpdate(const EliteHealthUpdateEventData& data);
    EliteHealthBar* TakeEliteHealthBar();
    void ReturnAllEliteHealthBars();
    void HandleSteampackUpdate(const SteampackUpdateEventData& data);
    void UpdateSteampackPosition();

    // Subscribe and Unsubscribe are guarded by _subscribed and must stay a pair around the enabled
    // time of the HUD.
    void Subscribe();
    void Unsubscribe();
    void WireEvents(bool subscribe);

    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<MarineController> _trackedMarine;
    // Taken from _steampackPanel at creation; empty if the panel is missing.
    engine::Ref<engine::RectTransform> _steampackPanelRect;
    // Spare bars wait here for reuse, while the map below holds those in use.
    std::deque<engine::Ref<EliteHealthBar>> _eliteHealthBarPool;
    // The key is a plain pointer that identifies an enemy and does not keep it alive. The map is
    // emptied through ReturnAllEliteHealthBars when the HUD is disabled.
    engine::OrderedMap<const BaseEnemyController*, engine::Ref<EliteHealthBar>> _activeEliteHealthBars;

    int _currentSpeedIndex = 0;
    // Written back to the time scale when a stage starts, when the boost runs out and when a stage
    // ends during the boost. Never store a pause's 0 or the boost's 4 here, or that value would
    // come back as the player's choice.
    float _userSelectedSpeed = 1;
    float _gameElapsedTime = 0;
    // Gates both the count-up and the countdown. It is cleared when time runs out and when the
    // stage ends.
    bool _isGameTimeActive = false;
    bool _isCountdownMode = false;
    // Seconds left, held at 0 once expired. It has meaning only while _isCountdownMode is true.
    float _countdownTime = 0;
    float _initialCountdownTime = 0;
    bool _isInitialBoostActive = false;
    bool _isPriorityTargetEnabled = true;
    // The horde and punch king flags are never set together, since their id ranges do not meet.
    // The guild raid flag comes from the scene alone, so it is decided apart from the stage id.
    bool _isArkMode = false;
    bool _isHordeMode = false;
    bool _isPunchKingMode = false;
    bool _isGuildRaidMode = false;
    // True between Subscribe and Unsubscribe; it keeps each event wired once.
    bool _subscribed = false;
    int64_t _punchKingDisplayedDamage = 0;
    int64_t _punchKingTargetDamage = 0;
    engine::Ref<engine::Tween> _punchKingDamageTween;
    // Set to 0 at the start of each raid, together with stopping the tween below. EndStage stops
    // the tween again, so no count-up runs on into the next stage.
    int64_t _guildRaidDisplayedDamage = 0;
    engine::Ref<engine::Tween> _guildRaidDamageTween;
};

}  // namespace cb
