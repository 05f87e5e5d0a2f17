// The lobby's guide quest strip: the active guide quest's name and progress, and the button that
// claims it, or, before the quest is done, opens its detail popup.
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/guide_quest_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

constexpr std::string_view kProgressFormat = "<color={0}>{1}</color>/<color={2}>{3}</color>";
constexpr std::string_view kBelowGoalColour = "#FF4444";
constexpr std::string_view kReachedColour = "#519181";
// Before the goal is reached the button opens the quest's details; it says "Claim" only once it claims.
constexpr std::string_view kClaimLabel = "guide_quest_claim";
constexpr std::string_view kDetailsLabel = "guide_quest_details";

}  // namespace

void LobbyMainUI::UpdateGuideQuestUI() {
    if (!_guideQuestManager) _guideQuestManager = Managers::Find<GuideQuestManager>();
    if (!_guideQuestManager) return;
    // The relic gacha button takes the strip's place while it is shown.
    const bool shown = _guideQuestManager->IsGuideQuestActive() &&
                       !_guideQuestManager->IsAllQuestsCompleted() && !IsRelicGachaButtonShown();
    if (_guideQuestPanel) _guideQuestPanel->SetActive(shown);
    if (!shown) return;
    const GuideQuestDataSO* quest = _guideQuestManager->CurrentActiveQuest();
    if (!quest) return;
    if (_guideQuestTitleText)
        _guideQuestTitleText->SetText(
            LocalizationManager::GetLocalizedText("LocalizationTables", quest->questName));
    // A stage quest is done or not: it reads 0 or 1 of 1, whatever stage number it names.
    const bool stageQuest = quest->condition == EGuideQuestCondition::StageClear ||
                            quest->condition == EGuideQuestCondition::EliteStageClear;
    const int32_t progress = _guideQuestManager->CurrentProgress();
    const int32_t shownProgress = stageQuest ? (progress >= quest->requiredValue ? 1 : 0) : progress;
    const int32_t goal = stageQuest ? 1 : quest->requiredValue;
    if (_guideQuestProgressText)
        _guideQuestProgressText->SetText(
            engine::Compose(kProgressFormat, shownProgress < goal ? kBelowGoalColour : kReachedColour,
                            shownProgress, kReachedColour, goal));
    if (_guideQuestClaimText)
        _guideQuestClaimText->SetText(LocalizationManager::GetLocalizedText(
            progress >= quest->requiredValue ? kClaimLabel : kDetailsLabel));
}

void LobbyMainUI::OnGuideQuestClaimClicked() {
    AudioUtils::RequestPlaySFXUnscaled(std::string(kButtonClickSound));
    if (auto guide = Managers::Find<GuideQuestManager>()) guide->ClaimQuestReward();
}

void LobbyMainUI::OnGuideQuestCompleted(const GuideQuestProgressEventData&) {
    if (_guideQuestPanel) _guideQuestPanel->SetActive(false);
}

}  // namespace cb
