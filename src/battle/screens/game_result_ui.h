// The screen that ends a battle. It stops the battle's time, closes the card pick and the HUD,
// grants and saves the stage's rewards (the one place where a battle of the normal modes pays
// out), shows the outcome, lists the rewards and every unit's damage, reveals it all on real time,
// reports a clear to the game server, and leaves: to the lobby, after doubling the rewards by an
// advert (three times a server day), or in the race tower on to the next floor.
//
// The punch king, race tower and guild raid settle their results in their own flows; for them
// the screen only shows. It is destroyed when hidden: its double-reward flags and special box
// start afresh only with a new screen object.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/statistics/game_result_data.h"
#include "boot/scenes/game_mode_type.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/templates/template_ref.h"
#include "ui/framework/ui_base.h"
#include "ui/popups/special_box_reward_payload.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class ChipInventoryItem;
class CurrencyManager;
class EquipmentInventoryItem;
class ItemDisplayComponent;
class RewardedAdManager;

class GameResultUI : public UIBase {
public:
    static constexpr int32_t TUTORIAL_FIRST_STAGE_ID = 2001;
    static constexpr int32_t MAX_DAILY_DOUBLE_REWARD = 3;
    static constexpr int32_t DOUBLE_REWARD_MULTIPLIER = 2;
    static constexpr const char* KEY_RT_COUNTDOWN_NEXT = "race_tower_countdown_next_stage";
    static constexpr const char* KEY_RT_COUNTDOWN_LOBBY = "race_tower_countdown_lobby";
    static constexpr int kDoubleRewardToast = 13;

    engine::Ref<engine::Node> _resultPanel;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::UiText> _resultTitleText;
    engine::Ref<engine::UiText> _stageNameText;
    engine::Ref<engine::UiText> _baseHealthText;
    engine::Ref<engine::UiText> _defeatHintText;
    engine::Ref<engine::UiGroup> _resultPanelCanvasGroup;
    engine::Ref<engine::Node> _successOverlay;
    engine::Ref<engine::Node> _failureOverlay;
    engine::Ref<engine::Node> _itemScrollContent;
    engine::Ref<engine::Node> _rewardsHeading;  // shown only over cells: a raid's result pays none
    engine::TemplateRef _itemDisplayTemplate;
    engine::TemplateRef _equipmentInventoryItemTemplate;
    engine::TemplateRef _chipInventoryItemTemplate;
    engine::Ref<engine::Node> _unitStatsScrollContent;
    engine::TemplateRef _unitStatsDisplayTemplate;
    engine::TemplateRef _minionStatsDisplayTemplate;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Button> _doubleRewardButton;
    engine::Ref<engine::UiText> _doubleRewardButtonText;
    engine::Ref<engine::Button> _raceTowerNextStageButton;
    engine::Ref<engine::Node> _vipBanner;
    engine::Ref<engine::Button> _vipBannerButton;
    float _animationDuration = 0.25f;
    FIELDS(_resultPanel, _backgroundCanvasGroup, _resultTitleText, _stageNameText, _baseHealthText,
           _defeatHintText, _resultPanelCanvasGroup, _successOverlay, _failureOverlay, _itemScrollContent,
           _rewardsHeading, _itemDisplayTemplate, _equipmentInventoryItemTemplate, _chipInventoryItemTemplate,
           _unitStatsScrollContent, _unitStatsDisplayTemplate, _minionStatsDisplayTemplate, _continueButton,
           _doubleRewardButton, _doubleRewardButtonText, _raceTowerNextStageButton, _vipBanner,
           _vipBannerButton, _animationDuration)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // Buttons.
    void OnContinueButtonClicked();
    void OnDoubleRewardButtonClicked();
    void OnRaceTowerNextStageButtonClicked();
    void OpenMembershipUI();
    void UpdateDoubleRewardButton();
    // Cells.
    void ShowItemDetailPopup(ECurrencyType type, int amount);
    void ShowEquipmentDetailPopup(std::shared_ptr<Equipment> equipment);
    void ShowChipDetailPopup(ChipInventoryItem* cell);

    const GameResultData* Result() const { return _resultData.get(); }
    GameModeType Mode() const { return _gameModeType; }

    // The rules of the screen, for the screen and for tests.
    static bool IsHordeStage(int32_t stageId);
    // Whether the stage rewards are granted and the result reported (not punch king, race tower or
    // guild raid, which settle their own).
    static bool SettlesOwnRewards(GameModeType mode);
    // The text key of a defeat's hint at what to improve: the bunker fell, or a snake got through.
    // The hint names only what the player can use: the bunker's upgrades once they are open, and in
    // the fight from the middle, where the bunker stands under the hero, turning to the nearest foes.
    struct DefeatContext {
        bool bunkerUpgradeOpen = false;
        bool fromTheMiddle = false;
        bool gaveUp = false;
    };
    static const char* DefeatHintKey(const GameResultData& result, DefeatContext context);
    // An amount with the guild's experience ratio r: max(1, round-half-even(amount x (1 + r))).
    static int32_t ApplyExpRatio(int32_t amount, float ratio);
    // Random types are never listed, only what they produced.
    static bool IsRandomType(ECurrencyType type);
    // The unit of a kit whose cell shows only while the unit is unlocked; none for other types.
    static std::optional<EUnitType> GatedKitUnit(ECurrencyType type);
    // The moment the buttons start to appear, after N reward cells and M damage rows.
    static float ButtonsStartTime(float fadeDuration, int rewardCells, int damageRows, bool hasBackgroundFade,
                                  bool hasPanelFade);

    // Within each row of these reward cells the doubled badges stand in one line.
    static void LineUpDoubledBadges(const std::vector<engine::Node*>& cells);

protected:
    void OnCreate() override;

private:
    struct TitleAndText;

    void OnDestroy() override;
    void HideBattleOverlays();
    engine::Task<> ShowSequenceAsync();
    void ShowResultAndReveal(std::optional<int32_t> hordeScore);
    void ShowResultTexts(std::optional<int32_t> hordeScore);
    std::string ResultTitle(std::optional<int32_t> hordeScore);
    void ShowResultStageName();
    void ShowResultLine(std::optional<int32_t> hordeScore);
    // A defeat's hint at what to improve (result_defeat_hint.cpp).
    void ShowDefeatHint(std::optional<int32_t> hordeScore);
    void PrepareButtons(std::optional<int32_t> hordeScore);
    void SetupVipBanner();
    void UnbindAndForgetCells();
    GameModeType ReadMode() const;

    // Rewards (result_rewards.cpp).
    engine::Task<> ApplyStageRewards();
    engine::Task<> GrantStageRewardsAsync();
    void OpenLuckySpecialBox(int32_t stageId);
    static int32_t ApplyGuildExpBonus(int32_t amount);
    void OnDoubleRewardAdCompleted();
    void OnDoubleRewardAdFailed();
    engine::Task<> ProcessDoubleRewardAsync();
    std::optional<GameResultData::ItemMap> ShownRewardAmounts() const;
    void GrantRewardsAgain(const GameResultData& result, CurrencyManager& wallet);
    void ShowDoubledAmounts(const GameResultData& result, const GameResultData::ItemMap& shown);
    engine::Task<> PlayDoubleRewardBouncesAsync();

    // Reporting and the race tower (result_reporting.cpp).
    void SendClearDataToServerAsync();
    void SyncGuildQuestAfterBattle();
    void RaceTowerGoNextStage();
    void HandleRaceTowerAutoResult();
    engine::Task<> StartRaceTowerAutoCountdownAsync(bool goNext);
    void CancelRaceTowerAutoCountdown();

    // The reward list, the damage list and the reveal (result_reveal.cpp).
    void BuildRewardList();
    void BuildDamageList();
    void StartReveal();
    void HideBeforeReveal();
    engine::Sequence* MakeRevealSequence();
    void AddCurrencyCell(ECurrencyType type, int32_t amount, bool specialBox);
    void AddEquipmentCell(const std::shared_ptr<Equipment>& equipment, bool specialBox);
    void AddChipCell(const std::shared_ptr<Chip>& chip, bool specialBox);
    engine::Task<> AnimateCellsAsync();
    engine::Task<> AnimateRowsAsync();
    void AnimateEmblemAndTexts();
    void AnimateButtons();
    // A grown button takes touches.
    void EndButtonEntrance(engine::Button* button);
    int CountRewardCells() const;

    std::shared_ptr<GameResultData> _resultData;
    bool _isCleared = false;
    bool _isNewRecord = false;
    engine::Ref<engine::Sequence> _showSequence;
    bool _hasUsedDoubleReward = false;
    bool _isProcessingDoubleReward = false;
    bool _hasAdRemoval = false;
    engine::Ref<RewardedAdManager> _rewardedAdManager;
    GameModeType _gameModeType = GameModeType::Standard;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItemDisplayComponents;
    std::vector<engine::Ref<EquipmentInventoryItem>> _rewardEquipmentInventoryItems;
    std::vector<engine::Ref<ChipInventoryItem>> _rewardChipInventoryItems;
    std::vector<engine::Ref<engine::Node>> _rewardDisplayOrder;
    SpecialBoxRewardPayload _specialBoxPayload;
    engine::Fresh<std::optional<engine::CancelSource>> _raceTowerAutoCts;
    std::optional<std::string> _raceTowerOriginalTitle;
    bool _shownOnce = false;
};

}  // namespace cb
