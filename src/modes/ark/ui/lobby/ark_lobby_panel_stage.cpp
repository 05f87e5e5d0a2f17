// The Ark lobby's stage area: the next stage's number and its lead snake, and the ladder of stage
// milestones with the next one's reward.
#include <algorithm>

#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_lobby_panel.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

namespace {

// Width that each reached milestone adds to the main gauge: with three reached,
// UpdateStageRewardUI sets it 162 wide.
constexpr float kMilestoneStepWidth = 54;

// A null manager and a manager without save data both count as zero cleared stages, so callers
// need no check of their own for the save.
int32_t Cleared(const ArkManager* ark) {
    const ArkSaveDataType* save = ark ? ark->SaveData() : nullptr;
    return save ? save->maxClearedStage : 0;
}

}  // namespace

// After the last stage the name keeps the last stage's number.
void ArkLobbyPanel::UpdateStageName() {
    if (!_stageNameText || !_arkManager) return;
    const int32_t cleared = Cleared(_arkManager.Get());
    auto stages = Managers::Find<StageManager>();
    // Without a stage manager, or before the first clear, a next stage is taken to exist. With 12
    // cleared the label reads 13 while the current stage id has data, and stays at 12 once it has
    // none.
    const bool hasNext =
        !stages || cleared < 1 || stages->HasArkStageData(_arkManager->GetCurrentArkStageID());
    _stageNameText->SetText(
        UIText::Format("ark_stage_number", {std::to_string(hasNext ? cleared + 1 : cleared)}));
}

void ArkLobbyPanel::UpdateEnemyPreview() {
    auto stages = Managers::Find<StageManager>();
    if (!_arkManager || !stages) return;
    const int32_t stageId = _arkManager->GetCurrentArkStageID();
    // Checked here so that a stage without data starts no loading and the icons on screen stay as
    // they are.
    if (!stages->GetArkStageData(stageId)) return;
    UpdateLobbySnakeIcons(stageId).Forget();
}

// The snake type of the first enemy of the stage's first wave, in lower case; empty for none.
engine::Task<std::string> ArkLobbyPanel::GetSnakeIDsAsync(int32_t stageId) {
    auto resources = Managers::Find<ResourceManager>();
    engine::Ref<StageManager> stages = Managers::Find<StageManager>();
    const ArkStageDataSO* stage = stages ? stages->GetArkStageData(stageId) : nullptr;
    // Each step that finds nothing answers with an empty string, which UpdateLobbySnakeIcons takes
    // as a reason to leave the icons alone.
    if (!resources || !stage || stage->waveIDs.empty()) co_return std::string();
    const WaveDataSO* wave = co_await stages->GetWaveDataAsync(stage->waveIDs.front());
    if (!wave || wave->enemyIDs.empty()) co_return std::string();
    auto enemy = resources->LoadResource<EnemyDataSO>(
        engine::Compose("ScriptableObjects/EnemyData/{0}", wave->enemyIDs.front()), false);
    co_return enemy ? engine::AsciiLower(enemy->snakeType) : std::string();
}

// A missing picture leaves the earlier snake.
engine::Task<> ArkLobbyPanel::UpdateLobbySnakeIcons(int32_t stageId) {
    // The panel can be gone by the time the wave data arrives, so self is tested before any member
    // is touched.
    engine::Ref<ArkLobbyPanel> self(this);
    const std::string snake = co_await GetSnakeIDsAsync(stageId);
    if (!self || snake.empty()) co_return;
    // The lower-case type is part of the file name: a type "Cobra" would ask for "cobra_head_Lv1"
    // and "cobra_body" in this folder.
    const std::string base = "Sprites/Snake/Normal/" + snake;
    auto head = ResourceUtility::LoadSprite(base + "_head_Lv1");
    auto body = ResourceUtility::LoadSprite(base + "_body");
    // Both pictures must load before either is set, otherwise a new head could sit on the previous
    // snake's body.
    if (!head || !body) co_return;
    if (snakeHead) {
        snakeHead->SetSprite(head->path);
        snakeHead->GetNode()->SetActive(true);
    }
    for (const engine::Ref<engine::UiImage>& segment : snakeBodies) {
        if (!segment) continue;
        segment->SetSprite(body->path);
        segment->GetNode()->SetActive(true);
    }
}

// The first milestone not reached yet, or the last one once all are.
const ArkStageRewardDataSO* ArkLobbyPanel::NextMilestone() const {
    if (!_arkManager) return nullptr;
    const std::vector<const ArkStageRewardDataSO*> milestones = _arkManager->GetArkStageRewardList();
    if (milestones.empty()) return nullptr;
    const int32_t cleared = Cleared(_arkManager.Get());
    // The first match is the nearest milestone only while the list ascends by reqStage. The
    // comparison is strict: with milestones at 5, 10 and 20 and 10 stages cleared, the answer is
    // 20, not 10.
    for (const ArkStageRewardDataSO* row : milestones)
        if (row->reqStage > cleared) return row;
    return milestones.back();
}

// The small gauge measures all cleared stages against the next milestone, not the progress since
// the previous one: 7 cleared with the next at 10 writes "7/10". The main gauge grows by whole
// milestones instead.
void ArkLobbyPanel::UpdateStageRewardUI() {
    const ArkStageRewardDataSO* next = NextMilestone();
    if (!next) return;
    const int32_t cleared = Cleared(_arkManager.Get());
    if (_subStageGaugeSlider) {
        _subStageGaugeSlider->maxValue = static_cast<float>(next->reqStage);
        _subStageGaugeSlider->SetValue(static_cast<float>(cleared), false);
        if (auto* text = _subStageGaugeSlider->GetNode()->GetComponentInChildren<engine::UiText>())
            text->SetText(engine::Compose("{0}/{1}", cleared, next->reqStage));
    }
    if (_mainStageGaugeImage) {
        int32_t reached = 0;
        // Stopping at the first milestone out of reach again relies on the ascending order.
        for (const ArkStageRewardDataSO* row : _arkManager->GetArkStageRewardList()) {
            if (row->reqStage > cleared) break;
            ++reached;
        }
        // Only the width follows the progress; the height is passed back unchanged.
        _mainStageGaugeImage->SetSizeDelta(
            {kMilestoneStepWidth * static_cast<float>(reached), _mainStageGaugeImage->spec.sizeDelta.y});
    }
    UpdateNextRewardDisplay(next);
}

void ArkLobbyPanel::UpdateNextRewardDisplay(const ArkStageRewardDataSO* milestone) {
    if (!milestone) return;
    auto rows = RewardClaimPopupUI::LoadPackedCurrencyRows();
    if (!rows) return;
    auto row = std::find_if(rows->begin(), rows->end(), [&](const CurrencyDataSO& entry) {
        return entry.currencyType == milestone->currencyType;
    });
    // A currency without a row leaves both the picture and the amount as they were, so the two
    // never describe different rewards.
    if (row == rows->end()) return;
    // The sprite is loaded once as a test, so a path that leads nowhere does not replace the
    // current picture. The amount below is written either way.
    if (_subRewardImage && !row->iconPath.empty() && ResourceUtility::LoadSprite(row->iconPath))
        _subRewardImage->SetSprite(row->iconPath);
    if (_subRewardCountText) _subRewardCountText->SetText(std::to_string(milestone->amount));
}

// Asks NextMilestone again, so the popup describes the milestone the stage area shows, including
// the last one after all are reached.
void ArkLobbyPanel::OpenNextRewardDetailPopup() {
    const ArkStageRewardDataSO* next = NextMilestone();
    if (!next) return;
    if (auto ui = UIManager::Find())
        ui->Show<ItemDetailPopupUI>({next->currencyType, static_cast<int>(next->amount)});
}

}  // namespace cb
