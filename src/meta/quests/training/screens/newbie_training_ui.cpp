/*
 * Runs a screen with day tabs, a quest list, a milestone track, a premium button and a countdown,
 * all drawn from NewbieTrainingManager. Opened finds the manager, selects the current day,
 * subscribes to events, builds the tabs and milestones, draws everything once and starts the
 * countdown. Later events mostly just set a dirty flag, which LateUpdate turns into a single
 * RefreshAll. Closed and OnDestroy both undo the subscriptions and cancel the countdown. Quest
 * rows and milestone widgets are kept and reused between refreshes.
 */
#include "meta/quests/training/screens/newbie_training_ui.h"

#include <map>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/cb_constants.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/quests/training/newbie_training_manager.h"
#include "meta/quests/training/screens/newbie_training_quest_item_ui.h"
#include "meta/quests/training/screens/newbie_training_reward_component.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

REGISTER_SCREEN(NewbieTrainingUI, "_premiumButton", "_premiumBtnTitleText", "_premiumBtnPriceText",
                "_countdownText");
REGISTER_COMPONENT(NewbieTrainingDayTab, "onObj", "offObj", "text");

namespace {

// Colour channels are fractions of 1, so 75 / 255 is about 0.29; the last value is the opacity.
constexpr engine::Color kLockedTextColor(75 / 255.0f, 75 / 255.0f, 75 / 255.0f, 0.5f);
constexpr engine::Color kLockedTabColor(100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 0.95f);
constexpr engine::Color kOpenColor(1, 1, 1, 1);
// Stands in for the price while the store is absent or not yet initialized.
constexpr std::string_view kNoPrice = "---";

void PlayClick() { AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1); }

}  // namespace

std::string NewbieTrainingUI::FormatRemaining(engine::TimeSpan remaining) {
    return TextUtility::FormatClockCountdown(remaining);
}

void NewbieTrainingUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &NewbieTrainingUI::OnCloseClicked);
    if (_premiumButton) _premiumButton->OnClick(this, &NewbieTrainingUI::OnPremiumClicked);
}

void NewbieTrainingUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _manager = Managers::Find<NewbieTrainingManager>();
    // Without a manager the screen opens but nothing is subscribed, built or counted down. Closed
    // still works, because Unsubscribe checks its flag first.
    if (!_manager) return;
    // The selection is set before RefreshAll, which uses it for both the quest list and the tab
    // highlight. Each opening goes back to the current day, whatever was selected last time.
    _selectedDay = _manager->GetCurrentEventDay();
    Subscribe();
    BuildDayTabs();
    BuildMilestones();
    RefreshAll();
    // Closed cancels the source, so each opening needs a renewed one before its token is taken;
    // with a cancelled token the countdown loop would end before its first step.
    _countdownCts.Renew();
    RunCountdownAsync(_countdownCts->Token()).Forget();
}

void NewbieTrainingUI::Closed(const UIParams& params) {
    Unsubscribe();
    _countdownCts->Cancel();
    UIBase::Closed(params);
}

// Repeats the cleanup for a screen destroyed without being closed. After a Closed it does nothing
// more to the events, because the flag is already down.
void NewbieTrainingUI::OnDestroy() {
    Unsubscribe();
    _countdownCts->Cancel();
}

void NewbieTrainingUI::Subscribe() {
    // The flag keeps a second Opened without a Closed between them from registering the handlers
    // twice.
    if (_subscribed) return;
    _subscribed = true;
    EventManager::Subscribe(GameEventType::NewbieTrainingProgressUpdated, this, &NewbieTrainingUI::MarkDirty);
    EventManager::Subscribe<NewbieTrainingQuestEventData>(GameEventType::NewbieTrainingQuestCompleted, this,
                                                          &NewbieTrainingUI::OnQuestCompleted);
    EventManager::Subscribe<NewbieTrainingMilestoneEventData>(GameEventType::NewbieTrainingMilestoneClaimed,
                                                              this, &NewbieTrainingUI::OnMilestoneClaimed);
    EventManager::Subscribe(GameEventType::DateChanged, this, &NewbieTrainingUI::OnDateChanged);
}

void NewbieTrainingUI::Unsubscribe() {
    // Every subscription made in Subscribe needs its matching line here, with the same event,
    // payload type and handler.
    if (!_subscribed) return;
    _subscribed = false;
    EventManager::Unsubscribe(GameEventType::NewbieTrainingProgressUpdated, this,
                              &NewbieTrainingUI::MarkDirty);
    EventManager::Unsubscribe<NewbieTrainingQuestEventData>(GameEventType::NewbieTrainingQuestCompleted, this,
                                                            &NewbieTrainingUI::OnQuestCompleted);
    EventManager::Unsubscribe<NewbieTrainingMilestoneEventData>(GameEventType::NewbieTrainingMilestoneClaimed,
                                                                this, &NewbieTrainingUI::OnMilestoneClaimed);
    EventManager::Unsubscribe(GameEventType::DateChanged, this, &NewbieTrainingUI::OnDateChanged);
}

void NewbieTrainingUI::OnDateChanged() {
    // The current day decides which tabs are locked, so the tabs are set up again at once, while
    // the highlight and the rest wait for LateUpdate. The selected day stays as it was.
    BuildDayTabs();
    MarkDirty();
}

// The refresh waits for the end of the frame, so that a burst of changes draws once.
void NewbieTrainingUI::LateUpdate() {
    if (!_isDirty) return;
    // Cleared before the refresh, so a change marked while drawing is kept for the next frame
    // instead of being lost.
    _isDirty = false;
    RefreshAll();
}

void NewbieTrainingUI::RefreshAll() {
    if (!_manager) return;
    RefreshMilestones();
    RefreshQuestList();
    UpdateTabStates();
    RefreshPremiumButton();
}

// ---------------------------------------------------------------- day tabs

void NewbieTrainingUI::BuildDayTabs() {
    if (!_manager) return;
    const std::vector<int32_t> days = _manager->GetAvailableDays();
    const int32_t current = _manager->GetCurrentEventDay();
    for (size_t i = 0; i < _dayTabs.size(); ++i) {
        NewbieTrainingDayTab* tab = _dayTabs[i].Get();
        if (!tab) continue;
        // Tabs beyond the number of days are hidden: with 7 tabs and 5 days, the tabs at places 5
        // and 6 disappear. The tabs are fixed widgets, so none are made here.
        if (i >= days.size()) {
            tab->GetNode()->SetActive(false);
            continue;
        }
        ShowDayTab(*tab, static_cast<int32_t>(i), days[i], days[i] > current);
    }
}

// A day still to come is greyed and cannot be pressed; every tab carries its day's badge.
void NewbieTrainingUI::ShowDayTab(NewbieTrainingDayTab& tab, int32_t tabIndex, int32_t day, bool locked) {
    tab.SetDay(day);
    tab.GetNode()->SetActive(true);
    if (tab.text)
        tab.text->SetText(
            LocalizationManager::GetLocalizedText(engine::Compose("NewbieTraining_Day_{0}", day)));
    if (tab.button) tab.button->SetInteractable(!locked);
    if (tab.text) tab.text->color = locked ? kLockedTextColor : kOpenColor;
    if (tab.offObj) tab.offObj->color = locked ? kLockedTabColor : kOpenColor;
    // A locked tab gets its unselected look here. For an open tab the choice between the two looks
    // is left to UpdateTabStates, so a RefreshAll has to follow.
    if (locked) {
        if (tab.onObj) tab.onObj->SetActive(false);
        if (tab.offObj) tab.offObj->GetNode()->SetActive(true);
    }
    if (tab.button) {
        // This method runs again on a date change, and without clearing, each run would add
        // another handler to the same button. The handler captures the tab's place, and
        // OnTabPressed reads the day from the tab when pressed.
        tab.button->onClick.Clear();
        tab.button->onClick.Connect(this, [this, tabIndex] { OnTabPressed(tabIndex); });
        // The badge node is named after the day, not the tab's place: day 3 listens to
        // "Lobby.NewbieTraining.Day_3".
        if (RedDotComponent* badge = RedDotComponent::GetOrAdd(tab.button->GetNode()))
            badge->SetNodeID(engine::Compose("Lobby.NewbieTraining.Day_{0}", day));
    }
}

void NewbieTrainingUI::UpdateTabStates() {
    for (const auto& tab : _dayTabs) {
        // Tabs hidden by BuildDayTabs may still hold an old day, so they are left out of the
        // highlight.
        if (!tab || !tab->GetNode()->ActiveSelf()) continue;
        const bool selected = tab->Day() == _selectedDay;
        if (tab->onObj) tab->onObj->SetActive(selected);
        if (tab->offObj) tab->offObj->GetNode()->SetActive(!selected);
    }
}

void NewbieTrainingUI::OnTabPressed(int32_t tabIndex) {
    if (tabIndex < 0 || static_cast<size_t>(tabIndex) >= _dayTabs.size() || !_dayTabs[tabIndex] || !_manager)
        return;
    const int32_t day = _dayTabs[tabIndex]->Day();
    // The day is checked again here, apart from the button's own lock: with day 3 current, a press
    // on day 4 does nothing. A press on the day already shown is also ignored, with neither redraw
    // nor click sound.
    if (day > _manager->GetCurrentEventDay() || day == _selectedDay) return;
    _selectedDay = day;
    RefreshAll();
    PlayClick();
}

// ---------------------------------------------------------------- quests

void NewbieTrainingUI::RefreshQuestList() {
    if (!_manager) return;
    std::vector<const NewbieTrainingDataSO*> quests = _manager->GetQuestsByDay(_selectedDay);
    const NewbieTrainingManager* manager = _manager.Get();
    // Sorts by what the player can do: finished but unclaimed first (0), then unfinished or not
    // yet started (1), then claimed (2). If quest 11 is claimed, 12 is in progress and 13 is
    // finished, the order is 13, 12, 11. The sort is stable, so quests of equal rank keep the
    // manager's order.
    engine::StableSortBy(quests, [manager](const NewbieTrainingDataSO* row) {
        const NewbieTrainingQuestProgress* entry = manager->GetQuestProgress(row->index);
        if (!entry) return 1;
        if (entry->isRewardClaimed) return 2;
        return entry->isCompleted ? 0 : 1;
    });
    size_t shown = 0;
    for (size_t i = 0; i < quests.size(); ++i) {
        NewbieTrainingQuestItemUI* item = MissionItemAt(i);
        // When no row can be made the list stops here, and shown counts only the rows filled so
        // far.
        if (!item) break;
        item->GetNode()->SetName("Mission_" + std::to_string(quests[i]->index));
        // Initialize is started without waiting for it, so the loop goes on to the next row at
        // once.
        item->Initialize(quests[i]->index, _manager).Forget();
        // The position is written only if it differs, which spares needless reordering when rows
        // are reused in place.
        if (item->GetNode()->SiblingIndex() != static_cast<int>(i))
            item->GetNode()->SetSiblingIndex(static_cast<int>(i));
        shown = i + 1;
    }
    // Rows left over from a longer list are hidden rather than destroyed, and MissionItemAt shows
    // them again when needed. Going from 5 quests to 3 hides the rows at places 3 and 4.
    for (size_t i = shown; i < _activeMissionItems.size(); ++i)
        if (_activeMissionItems[i]) _activeMissionItems[i]->GetNode()->SetActive(false);
}

// The list's row at that place, shown again, or made at the list's end; null when none can be made.
NewbieTrainingQuestItemUI* NewbieTrainingUI::MissionItemAt(size_t index) {
    if (index < _activeMissionItems.size() && _activeMissionItems[index]) {
        NewbieTrainingQuestItemUI* item = _activeMissionItems[index].Get();
        item->GetNode()->SetActive(true);
        return item;
    }
    // Only here does the pool grow; a missing template or parent gives null, which ends the
    // caller's loop.
    if (missionPrefab.empty() || !_missionListParent) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(missionPrefab, _missionListParent.Get());
    auto* item = node ? node->GetComponent<NewbieTrainingQuestItemUI>() : nullptr;
    if (!item) return nullptr;
    node->SetLocalScale(1);
    _activeMissionItems.emplace_back(item);
    return item;
}

// ---------------------------------------------------------------- milestones

void NewbieTrainingUI::BuildMilestones() {
    // The track is built once and kept, so reopening the screen only refreshes it. While the
    // manager has no milestones nothing is built, and the next opening tries again.
    if (!_manager || !_rewardComponents.empty() || _manager->AllMilestones().empty()) return;
    if (milestonePrefab.empty() || !_milestoneContainer) return;
    // Rows sharing a threshold are gathered into one widget, and the map keeps the thresholds in
    // rising order. Rows 1 and 2 at 100 points and row 3 at 250 give two widgets, the first with
    // both rows.
    std::map<int32_t, std::vector<int32_t>> byThreshold;
    for (const NewbieTrainingRewardDataSO& row : _manager->AllMilestones())
        byThreshold[row.requiredPoints].push_back(row.index);
    std::vector<int32_t> thresholds;
    for (const auto& [points, rows] : byThreshold) thresholds.push_back(points);
    // From the highest threshold down, each new widget goes to the front of the list.
    for (size_t k = thresholds.size(); k-- > 0;) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(milestonePrefab, _milestoneContainer.Get());
        auto* widget = node ? node->GetComponent<NewbieTrainingRewardComponent>() : nullptr;
        if (!widget) continue;
        node->SetLocalScale(1);
        node->SetName("Milestone_" + std::to_string(thresholds[k]));
        node->SetAsFirstSibling();  // the track reads from the first threshold down
        // Each bar starts where the one below ends: for thresholds 100, 250 and 500, the widget
        // for 500 starts at 250 and the one for 100 starts at 0.
        const int32_t previous = k == 0 ? 0 : thresholds[k - 1];
        // The highest threshold is the final one and the lowest is the first; with a single
        // threshold both flags are true.
        widget->Setup(byThreshold[thresholds[k]], previous, _manager, k + 1 == thresholds.size(), k == 0);
        if (k == 0) {
            widget->SetSliderWidth(kFirstBarWidth);
            widget->SetSliderAnchoredPositionX(kFirstBarY);
        }
        // Inserting at the front keeps this list in the same rising order as the nodes in the
        // container.
        _rewardComponents.insert(_rewardComponents.begin(),
                                 engine::Ref<NewbieTrainingRewardComponent>(widget));
    }
}

void NewbieTrainingUI::RefreshMilestones() {
    if (!_manager) return;
    // The total is read once, so all bars are drawn against the same number.
    const int32_t total = _manager->TotalPassExp();
    for (const auto& widget : _rewardComponents)
        if (widget) widget->UpdateProgress(total);
}

// ---------------------------------------------------------------- premium and closing

void NewbieTrainingUI::RefreshPremiumButton() {
    if (!_premiumButton || !_manager) return;
    // Once premium is owned the title says so and moves to y 0, and the price is hidden. The store
    // is not asked in this case.
    if (_manager->IsPremiumUnlocked()) {
        if (_premiumBtnTitleText) {
            _premiumBtnTitleText->SetText(LocalizationManager::GetLocalizedText("purchase_completed"));
            if (auto* rect = _premiumBtnTitleText->GetNode()->GetComponent<engine::RectTransform>())
                rect->spec.anchoredPosition.y = 0;
        }
        if (_premiumBtnPriceText) _premiumBtnPriceText->GetNode()->SetActive(false);
        return;
    }
    if (!_premiumBtnPriceText) return;
    // The store may not be ready when the screen opens, so the price is asked for again at every
    // RefreshAll, with the placeholder shown until then.
    auto store = Managers::Find<IAPManager>();
    _premiumBtnPriceText->SetText(
        store && store->IsStoreInitialized()
            ? store->GetProductPrice(std::string(CBConstants::NEWBIE_TRAINING_IAP_TYPE_ID))
            : std::string(kNoPrice));
}

void NewbieTrainingUI::OnPremiumClicked() {
    // The purchase callback captures nothing from this object, so it does not depend on the screen
    // still being open when the store answers.
    if (!_manager || _manager->IsPremiumUnlocked()) return;
    // The unlock comes back from the store through the manager, which refreshes this screen; the
    // outcome itself only ends the store's waiting popup, which it leaves to the screen.
    if (auto store = Managers::Find<IAPManager>())
        store->PurchaseProduct(std::string(CBConstants::NEWBIE_TRAINING_IAP_TYPE_ID),
                               [](bool, const std::string&) { ServerLoadingPopupUI::Hide(); });
}

void NewbieTrainingUI::OnCloseClicked() {
    PlayClick();
    // The event goes out after the hide request, and also when no UIManager is found.
    if (auto ui = UIManager::Find()) ui->Hide<NewbieTrainingUI>();
    EventManager::Dispatch(GameEventType::NewbieTrainingUIClosed);
}

engine::Task<> NewbieTrainingUI::RunCountdownAsync(engine::CancelToken token) {
    if (!_countdownText || !_manager) co_return;
    try {
        while (!token.IsCancelled()) {
            // The text is set before the first wait, so the time appears at once. Both references
            // are tested on each round because either may have gone during the delay.
            if (_countdownText && _manager)
                _countdownText->SetText(FormatRemaining(_manager->GetRemainingTime()));
            // Cancelling the token during the wait raises TaskCanceled, which is caught below so
            // that closing the screen ends the loop quietly.
            co_await engine::DelayMs(kCountdownStepMs, token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

}  // namespace cb
