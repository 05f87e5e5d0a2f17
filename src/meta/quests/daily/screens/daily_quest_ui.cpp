/*
 * Fills a popup with one row per quest the daily quest manager lists as active and keeps the rows
 * in status order while it is open. Opening subscribes to three quest events, rebuilds the rows
 * from scratch and waits for both the rows and the open animation. The three events lead to
 * OnQuestChanged, which moves the existing rows to their new places and redraws them instead of
 * creating them again. Closing unsubscribes before the close animation runs. The row animations
 * run detached from the opening, so they check their references again after each wait.
 */
#include "meta/quests/daily/screens/daily_quest_ui.h"

#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "meta/quests/daily/screens/daily_quest_item_ui.h"
#include "meta/quests/daily_quest_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(DailyQuestUI);

namespace {
// Sort keys where the lower value comes first; just their order matters, not the gaps between
// them.
constexpr int kClaimable = 0, kInProgress = 2, kClaimed = 3;
}  // namespace

void DailyQuestUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (backgroundButton) backgroundButton->OnClick(this, &DailyQuestUI::CloseUI);
    if (closeButton) closeButton->OnClick(this, &DailyQuestUI::CloseUI);
}

engine::Task<> DailyQuestUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    _dailyQuestManager = Managers::Find<DailyQuestManager>();
    // Without the manager the popup stays unsubscribed and no rows are built.
    if (!_dailyQuestManager) co_return;
    Subscribe();
    if (titleText)
        titleText->SetText(LocalizationManager::GetLocalizedText("LocalizationTables", "daily_quest"));
    // Rows of an earlier opening are dropped before new ones are made, otherwise each quest would
    // appear twice.
    ClearRows();
    engine::Task<> open = PlayOpenAnimationAsync();
    const std::vector<const DailyQuestDataSO*> sorted =
        SortQuestsByStatus(_dailyQuestManager->ActiveQuests());
    for (size_t i = 0; i < sorted.size(); ++i)
        co_await CreateQuestItem(sorted[i]->questID, static_cast<int>(i));
    // The animation's task is kept while the rows are created and awaited last, so opening ends
    // when both are done.
    co_await open;
}

engine::Task<> DailyQuestUI::ClosedAsync(UIParams params) {
    // Comes before the waits below, so a quest event during the close animation no longer reorders
    // the rows.
    Unsubscribe();
    co_await UIBase::ClosedAsync(params);
    co_await PlayCloseAnimationAsync();
}

void DailyQuestUI::CloseUI() {
    if (auto ui = UIManager::Find()) ui->Hide<DailyQuestUI>();
}

// Covers a popup destroyed without having been closed; after a normal close the flag makes this
// call do nothing.
void DailyQuestUI::OnDestroy() { Unsubscribe(); }

void DailyQuestUI::Subscribe() {
    // The flag keeps the handlers registered at most once, so a repeated opening does not make one
    // event refresh the list twice.
    if (_subscribed) return;
    _subscribed = true;
    EventManager::Subscribe<DailyQuestProgressEventData>(GameEventType::DailyQuestProgressUpdated, this,
                                                         &DailyQuestUI::OnProgressUpdated);
    EventManager::Subscribe<DailyQuestCompletedEventData>(GameEventType::DailyQuestCompleted, this,
                                                          &DailyQuestUI::OnQuestCompleted);
    EventManager::Subscribe<DailyQuestRewardClaimedEventData>(GameEventType::DailyQuestRewardClaimed, this,
                                                              &DailyQuestUI::OnRewardClaimed);
}

void DailyQuestUI::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    EventManager::Unsubscribe<DailyQuestProgressEventData>(GameEventType::DailyQuestProgressUpdated, this,
                                                           &DailyQuestUI::OnProgressUpdated);
    EventManager::Unsubscribe<DailyQuestCompletedEventData>(GameEventType::DailyQuestCompleted, this,
                                                            &DailyQuestUI::OnQuestCompleted);
    EventManager::Unsubscribe<DailyQuestRewardClaimedEventData>(GameEventType::DailyQuestRewardClaimed, this,
                                                                &DailyQuestUI::OnRewardClaimed);
}

// ---------------------------------------------------------------- order

int DailyQuestUI::GetQuestPriority(const DailyQuestDataSO& quest, const DailyQuestProgress* progress) {
    // A quest without a progress entry counts as in progress, even a login quest, because this
    // test comes before the condition is looked at.
    if (!progress) return kInProgress;
    // Must precede the completed test: a claimed quest is normally still marked completed and
    // would otherwise return to the top.
    if (progress->isRewardClaimed) return kClaimed;
    if (progress->isCompleted) return kClaimable;
    return quest.questCondition == EDailyQuestCondition::LoginDaily ? kClaimable : kInProgress;
}

std::vector<const DailyQuestDataSO*> DailyQuestUI::SortQuestsByStatus(
    std::vector<const DailyQuestDataSO*> quests) const {
    // Stability keeps the manager's order within one status: keys 3, 2, 0, 2 become 0, 2, 2, 3,
    // with the two quests in progress still in their former order.
    engine::StableSortBy(quests, [this](const DailyQuestDataSO* quest) {
        return GetQuestPriority(
            *quest, _dailyQuestManager ? _dailyQuestManager->GetQuestProgress(quest->questID) : nullptr);
    });
    return quests;
}

// ---------------------------------------------------------------- rows

void DailyQuestUI::ClearRows() {
    if (questListParent)
        for (engine::Node* child : questListParent->Children()) child->Destroy();
    // The references go together with the nodes, so OnQuestChanged cannot match a quest to a row
    // of the previous list.
    _questItems.clear();
}

engine::Task<> DailyQuestUI::CreateQuestItem(int32_t questID, int index) {
    if (!questListParent) co_return;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(questItemPrefab, questListParent.Get());
    if (!node) co_return;
    auto* row = node->GetComponent<DailyQuestItemUI>();
    if (!row) co_return;
    node->SetName("Quest_" + std::to_string(questID));
    // The row joins _questItems after this wait, so a quest event arriving meanwhile does not
    // refresh a row that is still initialising.
    co_await row->Initialize(questID, _dailyQuestManager);
    engine::Ref<DailyQuestItemUI> kept(row);
    _questItems.push_back(kept);
    // Not awaited, so the next row is created without waiting for this one's delay and slide.
    PlayRowEntryAsync(kept, index).Forget();
}

const DailyQuestDataSO* DailyQuestUI::GetQuestDataFromItem(engine::Node* item) const {
    // Null for a null node as well as for a node that carries no row component.
    auto* row = item ? item->GetComponent<DailyQuestItemUI>() : nullptr;
    return row ? row->QuestData() : nullptr;
}

void DailyQuestUI::OnQuestChanged() {
    if (!_dailyQuestManager || !questListParent) return;
    const std::vector<const DailyQuestDataSO*> sorted =
        SortQuestsByStatus(_dailyQuestManager->ActiveQuests());
    // Places are filled from the front, so putting a row at index i leaves those already placed
    // before it where they are. A quest without a row moves nothing.
    for (size_t i = 0; i < sorted.size(); ++i)
        for (const engine::Ref<DailyQuestItemUI>& row : _questItems)
            if (row && row->QuestID() == sorted[i]->questID) {
                row->GetNode()->SetSiblingIndex(static_cast<int>(i));
                break;
            }
    engine::UiLayout::RebuildNow(questListParent.Get());
    for (const engine::Ref<DailyQuestItemUI>& row : _questItems)
        if (row) row->RefreshUI();
}

// ---------------------------------------------------------------- animations

// They play on real time: the popup opens also over a screen that stops the game (the membership
// screen's reward routes lead here), where game time would hold it invisible, its backdrop still
// taking every touch.
engine::Task<> DailyQuestUI::PlayOpenAnimationAsync() {
    // Set before the tween is made, so the fade starts from invisible whatever alpha the last
    // closing left.
    if (canvasGroup) canvasGroup->alpha = 0;
    std::vector<engine::Task<>> parts;
    if (canvasGroup)
        parts.push_back(UiTweens::GroupAlpha(canvasGroup.Get(), 1, kOpenSeconds)->SetUnscaled()->AsTask());
    if (popupTransform)
        parts.push_back(UiTweens::GrowIn(popupTransform.Get(), kClosedScale, kOpenSeconds)->AsTask());
    co_await engine::WhenAll(std::move(parts));
}

engine::Task<> DailyQuestUI::PlayCloseAnimationAsync() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1);
    std::vector<engine::Task<>> parts;
    if (canvasGroup)
        parts.push_back(UiTweens::GroupAlpha(canvasGroup.Get(), 0, kCloseSeconds)->SetUnscaled()->AsTask());
    if (popupTransform)
        parts.push_back(
            engine::Tweens::ScaleTo(popupTransform.Get(), {kClosedScale, kClosedScale}, kCloseSeconds)
                ->SetEase(engine::Ease::InBack)
                ->SetUnscaled()
                ->AsTask());
    co_await engine::WhenAll(std::move(parts));
}

// The rows slide in from the right one after another.
engine::Task<> DailyQuestUI::PlayRowEntryAsync(engine::Ref<DailyQuestItemUI> row, int index) {
    if (!row) co_return;
    engine::Node* node = row->GetNode();
    auto* group = node->GetOrAddComponent<engine::UiGroup>();
    // Hides the row while the layout settles over the next two frames; otherwise it would show at
    // its resting place before sliding in.
    group->alpha = 0;
    engine::Ref<engine::UiGroup> fade(group);
    co_await engine::NextFrame();
    // The popup may have been closed or rebuilt during the wait, so the row is tested again after
    // each one.
    if (!row) co_return;
    if (questListParent) engine::UiLayout::RebuildNow(questListParent.Get());
    co_await engine::NextFrame();
    if (!row) co_return;
    auto* rect = row->body ? row->body.Get() : row->GetNode()->GetComponent<engine::RectTransform>();
    if (!rect) co_return;
    engine::Ref<engine::RectTransform> slide(rect);
    // Read after the layout rebuild, since this position is where the slide ends.
    const engine::Vec2 home = rect->AnchoredPosition();
    rect->SetAnchoredPosition({home.x + kRowSlideDistance, home.y});
    // Shown once it has been shifted 800 units to the right, so it does not flash at its resting
    // place.
    if (fade) fade->alpha = 1;
    // Row 0 starts at once, row 3 waits 3 * 0.05 = 0.15 seconds and then slides for 0.4.
    if (index * kRowStagger > 0) co_await engine::RealDelay(index * kRowStagger);
    if (!row || !slide) co_return;
    UiTweens::AnchoredPosition(slide.Get(), home, kRowSlideSeconds)
        ->SetEase(engine::Ease::OutCubic)
        ->SetUnscaled();
}

}  // namespace cb
