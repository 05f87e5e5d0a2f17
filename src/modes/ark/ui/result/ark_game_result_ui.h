// The screen that ends every Ark battle, cleared or lost. On a clear it records the clear, pays the
// stage's two rewards (the Ark gem bonus and one double-reward roll for both) and reports the clear
// to the game server, all as it opens; then it shows the outcome, the bunker's health, the reward
// cells counting up to what was paid and a damage row per unit, brought in one after another on
// real time (the battle stands still under it), and offers the way on: a draw in the Ark shop
// after each of the first 20 stages, the next stage with an optional countdown, or the lobby.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/statistics/game_result_data.h"
#include "engine/math/color.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/templates/template_ref.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class Toggle;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

struct ArkStageDataSO;
class ArkManager;
class CurrencyManager;
class ItemDisplayComponent;

class ArkGameResultUI : public UIBase {
public:
    // A cleared stage up to 6000 + this leads to a draw instead of the next stage.
    static constexpr int32_t ARK_GACHA_STAGE_THRESHOLD = 20;
    static constexpr int32_t AUTO_COUNTDOWN_SECONDS = 3;

    engine::Ref<engine::Node> _resultPanel;
    engine::Ref<engine::UiGroup> _resultPanelCanvasGroup;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::UiText> _resultTitleText;
    engine::Ref<engine::UiText> _stageNameText;
    engine::Ref<engine::UiText> _baseHealthText;
    engine::Ref<engine::Node> _successOverlay;
    engine::Ref<engine::Node> _failureOverlay;
    engine::Ref<engine::Node> _itemScrollContent;
    engine::Ref<engine::Node> _rewardsHeading;  // shown only over cells: a defeat pays nothing
    engine::TemplateRef _itemDisplayTemplate;
    engine::Ref<engine::Node> _unitStatsScrollContent;
    engine::TemplateRef _unitStatsDisplayTemplate;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::UiText> _confirmButtonText;
    engine::Ref<engine::Button> _returnButton;
    engine::Ref<engine::UiText> _returnButtonText;
    engine::Ref<engine::Node> _autoModeRoot;
    engine::Ref<engine::Toggle> _autoModeToggle;
    engine::Ref<engine::UiText> _autoModeLabel;
    float _animationDuration = 0.25f;
    FIELDS(_resultPanel, _resultPanelCanvasGroup, _backgroundCanvasGroup, _resultTitleText, _stageNameText,
           _baseHealthText, _successOverlay, _failureOverlay, _itemScrollContent, _rewardsHeading,
           _itemDisplayTemplate, _unitStatsScrollContent, _unitStatsDisplayTemplate, _confirmButton,
           _confirmButtonText, _returnButton, _returnButtonText, _autoModeRoot, _autoModeToggle,
           _autoModeLabel, _animationDuration)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void OnConfirmButtonClicked();
    void OnReturnButtonClicked();
    void OnAutoModeToggleChanged(bool isOn);

    // ---- the rules, for the screen and for tests ----
    enum class EWayOut { Gacha, NextStage, Lobby };
    // Where the confirm button leads: a draw after the first 20 stages, the next stage while the
    // season runs and the stage has a successor, the lobby otherwise (defeats included).
    static EWayOut ChooseWayOut(bool cleared, int32_t stageId, bool scheduleActive, bool hasNextStage);
    struct PaidReward {
        ECurrencyType type = ECurrencyType::None;
        int32_t tableAmount = 0;
        int32_t paidAmount = 0;
    };
    // The stage row's non-empty slots in order, with the gem bonus (single precision, halves to
    // even) on Ark gems and the doubling on both.
    static std::vector<PaidReward> StageRewards(const ArkStageDataSO& row, bool doubled, float gemBonus);
    static void PayRewards(const std::vector<PaidReward>& rewards, ArkManager& ark, CurrencyManager* wallet);
    struct HealthLine {
        bool shown = false;
        std::string text;
        engine::Color color;
    };
    static HealthLine DescribeHealthLine(bool cleared, float percentage);
    // How long the show waits for the reward cells: their pop-in, the count-up and the bounces.
    static float RewardPhaseSeconds(int32_t cells, int32_t paidKinds, bool doubled);
    static float UnitRowPhaseSeconds(int32_t rows);

    const GameResultData* Result() const { return _resultData.get(); }
    const std::map<ECurrencyType, int32_t>& FinalRewardAmounts() const { return _finalRewardAmounts; }
    bool IsDoubleRewardTriggered() const { return _isDoubleRewardTriggered; }

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void ShowGameResult(std::shared_ptr<GameResultData> result);
    void GrantStageRewards();
    void UpdateResultDisplay();
    void UpdateButtons();
    void UpdateRewardItemList();
    void CreateItemDisplay(ECurrencyType type, int32_t amount);
    void UpdateUnitStatsList();
    std::string StageNameText() const;
    EWayOut CurrentWayOut() const;

    // Auto mode: the countdown on the confirm label, then the next stage.
    void UpdateAutoModeArea();
    engine::Task<> StartAutoCountdownAsync();
    void CancelAutoCountdown();

    // The ways out.
    void HandleGachaFlow();
    void HandleNextStage();
    void ReturnToLobby();
    // False when the shop could not take the draw over.
    bool OpenShopWithAutoGacha();
    // The close step without the base's announcement, which the screen manager's hide makes.
    void CloseScreen();

    // The show (ark_game_result_show.cpp).
    void ShowResultAnimation();
    void SetInitialAnimationState();
    void SetButtonsInitialState();
    void ShowResultOverlayWithTextAnimation();
    engine::Task<> ShowItemsSequentiallyAsync();
    engine::Task<> ShowUnitStatsSequentiallyAsync();
    void ShowButtonsAnimation();
    float CalculateItemAnimationDuration() const;
    float CalculateUnitStatsAnimationDuration() const;
    void KillShowSequence();

    std::shared_ptr<GameResultData> _resultData;
    bool _isCleared = false;
    std::map<ECurrencyType, int32_t> _finalRewardAmounts;
    bool _isDoubleRewardTriggered = false;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItemDisplayComponents;
    bool _canShowAutoMode = false;
    bool _autoStartCountdownPending = false;
    engine::Fresh<std::optional<engine::CancelSource>> _autoCountdownCts;
    std::optional<std::string> _originalConfirmButtonText;
    bool _pauseForGacha = false;
    engine::Ref<engine::Sequence> _showSequence;
};

}  // namespace cb
