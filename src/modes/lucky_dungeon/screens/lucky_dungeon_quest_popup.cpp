/*
 * Shows one reward row for each lucky dungeon achievement condition and claims a step's reward
 * when its row is pressed. BuildList clones the hidden template once per condition and fills the
 * row through Setup, handing it a callback. A press travels from the row through that callback to
 * the popup's OnClaim, which claims from the achievement module, reports the reward and builds the
 * list anew. _items tracks the cloned rows, and ClearItems destroys them before each rebuild, on
 * closing and on destruction.
 */
#include "modes/lucky_dungeon/screens/lucky_dungeon_quest_popup.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "meta/quests/daily_quest_manager.h"
#include "modes/guild/ui/guild_utils.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(LuckyDungeonQuestPopup);
REGISTER_COMPONENT(LuckyDungeonQuestItemUI);

using Q = EDailyQuestCondition;

// Taken from the achievement module itself, so the popup has the same conditions in the same
// order, which is also the order of the rows.
const std::array<EDailyQuestCondition, 5> LuckyDungeonQuestPopup::CONDITIONS =
    LuckyDungeonAchievementModule::kConditions;

namespace {
constexpr float kScrollTop = 1;
constexpr int kVerticalAxis = 1;
}  // namespace

// ---------------------------------------------------------------- the row

std::pair<std::string_view, int32_t> LuckyDungeonQuestItemUI::DisplayOf(EDailyQuestCondition condition) {
    switch (condition) {
        case Q::CompleteStages:
            return {"lucky_dungeon_quest_stage_reach", LuckyDungeonManager::LUCKY_STAGE_ID_BASE};
        case Q::EliteStageClear:
            return {"lucky_dungeon_quest_elite_clear", ELITE_STAGE_ID_BASE};
        case Q::LuckyStageClear:
            return {"lucky_dungeon_quest_lucky_clear", 0};
        case Q::LuckyDungeonEnemySlain:
            return {"lucky_dungeon_quest_enemy_slain", 0};
        case Q::LuckyDungeonEquipmentGet:
            return {"lucky_dungeon_quest_equipment_get", 0};
        default:
            return {"", 0};
    }
}

void LuckyDungeonQuestItemUI::Awake() {
    if (_claimButton) _claimButton->OnClick(this, &LuckyDungeonQuestItemUI::OnClaim);
}

void LuckyDungeonQuestItemUI::OnDestroy() {
    if (_claimButton) _claimButton->onClick.Clear();
}

// The stage ladders count stage numbers: 5012 of a 5015 step reads 12/15.
void LuckyDungeonQuestItemUI::Setup(EDailyQuestCondition condition,
                                    const LuckyDungeonAchievementDataData& step, int64_t counter,
                                    bool claimable, bool completed, ClaimCallback onClaim) {
    _condition = condition;
    _claimable = claimable;
    _onClaim = std::move(onClaim);
    const auto [key, base] = DisplayOf(condition);
    int64_t target = step.requiredValue - base;
    // Keeps the goal at 1 or more, so the slider has a real range and the clamp below gets a valid
    // upper bound.
    if (target < 2) target = 1;
    // A step's count stops at its goal: a claimable 30 of 10 reads 10/10, as its full bar does.
    const int64_t shown = completed ? target : std::clamp<int64_t>(counter - base, 0, target);
    if (_conditionText)
        _conditionText->SetText(key.empty() ? UIText::Get(step.questName)
                                            : UIText::Format(key, {std::to_string(target)}));
    if (_rewardItem) _rewardItem->SetupItem(REWARD_TYPE, step.rewardAmount);
    if (_progressSlider) {
        _progressSlider->minValue = 0;
        _progressSlider->maxValue = static_cast<float>(target);
        _progressSlider->SetValue(static_cast<float>(shown), false);
    }
    if (_progressText) {
        // Only the kill count uses the short number format, and it does so on both sides of the
        // slash.
        const bool compact = condition == Q::LuckyDungeonEnemySlain;
        const auto number = [compact](int64_t value) {
            return compact ? GuildUtils::FormatCombatPower(value) : std::to_string(value);
        };
        _progressText->SetText(number(shown) + "/" + number(target));
    }
    // The dim is only a look; the test of _claimable in OnClaim is what stops a press on an
    // unfinished step.
    if (_claimButtonDim) _claimButtonDim->SetActive(!claimable);
    if (_claimRedDot) _claimRedDot->SetRedDotActive(claimable);
    if (_claimedOverlay) _claimedOverlay->SetActive(completed);
}

void LuckyDungeonQuestItemUI::OnClaim() {
    if (!_claimable) return;
    AudioUtils::PlayButtonClick(1);
    // A successful claim rebuilds the list and destroys this row's node, so nothing may use the
    // row after this call.
    if (_onClaim) _onClaim(_condition);
}

// ---------------------------------------------------------------- the popup

void LuckyDungeonQuestPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _luckyDungeonManager = Managers::Find<LuckyDungeonManager>();
    _uiManager = UIManager::Find();
    _currencyManager = Managers::Find<CurrencyManager>();
    for (auto* close : {&_closeButton, &_backgroundButton})
        if (*close) (*close)->OnClick(this, &LuckyDungeonQuestPopup::OnClose);
    // The template serves only as a source for clones, and BuildList switches each clone on.
    if (_itemTemplate) _itemTemplate->GetNode()->SetActive(false);
}

void LuckyDungeonQuestPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // A second try, for the case that the manager was not there yet when the popup was created.
    if (!_luckyDungeonManager) _luckyDungeonManager = Managers::Find<LuckyDungeonManager>();
    // Without data or achievements the popup opens with no rows, and its title is left as it was.
    if (!_luckyDungeonManager || !_luckyDungeonManager->Data() || !_luckyDungeonManager->Achievement())
        return;
    if (_titleText) _titleText->SetText(UIText::Get(KEY_TITLE));
    if (_topCurrencyBox)
        _topCurrencyBox->Initialize({ECurrencyType::LuckySweepTicket}, _currencyManager.Get(), false);
    BuildList();
}

void LuckyDungeonQuestPopup::BuildList() {
    // Runs before the checks, so a rebuild that cannot go on leaves an empty list and no outdated
    // rows.
    ClearItems();
    if (!_luckyDungeonManager || !_itemTemplate || !_contentRoot) return;
    const LuckyDungeonAchievementModule* achievements = _luckyDungeonManager->Achievement();
    if (!achievements) return;
    for (EDailyQuestCondition condition : CONDITIONS) {
        const LuckyDungeonAchievementDataData* next = achievements->GetCurrentAchievement(condition);
        // No current step means the ladder is finished; its last step is then shown as completed.
        // A condition with no steps at all gets no row.
        const LuckyDungeonAchievementDataData* step =
            next ? next : achievements->GetLastAchievement(condition);
        if (!step) continue;
        engine::Node* node = _itemTemplate->GetNode()->Clone(_contentRoot.Get());
        node->SetActive(true);
        node->SetName(engine::EnumName(condition));
        auto* row = node->GetComponent<LuckyDungeonQuestItemUI>();
        if (!row) {
            // A clone without the row component could not be tracked in _items, so it is removed
            // at once.
            node->Destroy();
            continue;
        }
        // The flags exclude each other: claimable needs a current step, completed needs there to
        // be none.
        row->Setup(condition, *step, achievements->GetAchievementAccumulated(condition),
                   next && achievements->IsAchievementClaimable(condition), !next,
                   [self = engine::Ref<LuckyDungeonQuestPopup>(this)](EDailyQuestCondition claimed) {
                       if (self) self->OnClaim(claimed);
                   });
        _items.emplace_back(row);
    }
    // Each rebuild returns to the top, including the one after a claim.
    if (_scrollRect) _scrollRect->SetNormalizedPosition(kVerticalAxis, kScrollTop);
}

void LuckyDungeonQuestPopup::OnClaim(EDailyQuestCondition condition) {
    LuckyDungeonAchievementModule* achievements =
        _luckyDungeonManager ? _luckyDungeonManager->Achievement() : nullptr;
    int32_t granted = 0;
    // A refused claim changes nothing, so the list stays and no popup opens.
    if (!achievements || !achievements->ClaimAchievementReward(condition, granted)) return;
    // A claim that grants nothing skips the reward popup, but the list below is still rebuilt to
    // show the next step.
    if (granted > 0) {
        if (auto ui = UIManager::Find())
            if (auto* popup = ui->Show<RewardClaimPopupUI>()) {
                RewardClaimPopupUI::Rewards rewards;
                rewards.InsertOrAssign(LuckyDungeonAchievementModule::ACHIEVEMENT_REWARD_TYPE, granted);
                // The reward was granted by the claim above; this popup only reports it.
                popup->ShowAlreadyClaimedRewards(rewards, UIText::Get(KEY_REWARD_TITLE),
                                                 RewardClaimPopupUI::DefaultDescription(), {});
            }
        if (_topCurrencyBox) _topCurrencyBox->Refresh();
    }
    BuildList();
}

void LuckyDungeonQuestPopup::ClearItems() {
    // A row may already be gone, so each ref is tested before its node is used.
    for (auto& item : _items)
        if (item) item->GetNode()->Destroy();
    _items.clear();
}

void LuckyDungeonQuestPopup::OnClose() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<LuckyDungeonQuestPopup>();
}

void LuckyDungeonQuestPopup::Closed(const UIParams& params) {
    ClearItems();
    UIBase::Closed(params);
}

void LuckyDungeonQuestPopup::OnDestroy() {
    // Also done here because the popup can be destroyed without being closed first; after Closed
    // the list is empty and this does nothing.
    ClearItems();
    for (auto* close : {&_closeButton, &_backgroundButton})
        if (*close) (*close)->onClick.Clear();
}

}  // namespace cb
