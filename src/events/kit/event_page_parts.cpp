/*
 * Gives event pages their shared helpers and a base for guide popups. A countdown is built in two
 * steps: ScheduleCountdownText turns the active schedule's end into a span of seconds, and
 * FormatSpan picks the localized pattern for it. The other helpers write straight into the scene
 * parts they are handed and keep no state of their own. The popup base binds its buttons on each
 * opening, and its subclass supplies the source of the odds.
 */
#include "events/kit/event_page_parts.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "events/schedule/event_schedule_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace event_page {

namespace {
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerHour = 3600;
}  // namespace

// The largest unit present picks the key, and the pattern must take that branch's arguments in
// order. 90061 seconds give 1 day, 1 hour and 1 minute, dropping the last second; 3725 give 1
// hour, 2 minutes and 5 seconds. Negative spans are not handled here, so callers clamp first.
std::string FormatSpan(int64_t span, const char* daysKey, const char* hoursKey, const char* minutesKey) {
    const int64_t days = span / kSecondsPerDay;
    const int64_t hours = span % kSecondsPerDay / kSecondsPerHour;
    const int64_t minutes = span % kSecondsPerHour / 60;
    const int64_t seconds = span % 60;
    if (days >= 1) return LocalizationManager::GetLocalizedTextFormat(daysKey, days, hours, minutes);
    if (hours >= 1) return LocalizationManager::GetLocalizedTextFormat(hoursKey, hours, minutes, seconds);
    return LocalizationManager::GetLocalizedTextFormat(minutesKey, minutes, seconds);
}

std::string ScheduleCountdownText(EEventType eventType) {
    auto calendar = Managers::Find<EventScheduleManager>();
    EventScheduleRef schedule = calendar ? calendar->GetActiveEventByType(eventType) : nullptr;
    if (!schedule) return "";
    auto clock = Managers::Find<ServerTimeManager>();
    // The device's UTC clock stands in when no server clock is registered.
    const int64_t now =
        clock ? clock->NowUnscaled().ToUnixSeconds() : engine::DateTime::SystemUtcNow().ToUnixSeconds();
    return FormatSpan(std::max<int64_t>(0, schedule->endTimestamp - now), "remaining_time_format_full",
                      "remaining_time_format_hours", "remaining_time_format_minutes");
}

void OpenScreen(const char* name, const UIParams& params) {
    // The click sounds even when no UI manager is there to show the screen.
    AudioUtils::PlayButtonClick(1.0f);
    if (UIManager::Find()) ScreenRegistry::ShowByName(name, params);
}

void SetPageShown(engine::UiGroup* group, bool shown) {
    if (!group) return;
    // The node stays active; raycasts go off with the alpha so that an invisible page takes no
    // clicks.
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
}

void SetupBadges(const std::string& prefix, std::initializer_list<Badge> badges) {
    for (const Badge& badge : badges) {
        // The badge holds pointers to the page's own references, so a dot added here is stored in
        // the page and found again on the next call. With neither dot nor button the entry is
        // skipped.
        if (!*badge.dot && *badge.button)
            *badge.dot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd((*badge.button)->GetNode()));
        if (*badge.dot) (*badge.dot)->SetNodeID(prefix + badge.suffix);
    }
}

void ShowGuaranteeState(engine::Node* counting, bool claimable, std::initializer_list<engine::Node*> hints) {
    if (counting) counting->SetActive(!claimable);
    for (engine::Node* hint : hints)
        if (hint) hint->SetActive(claimable);
}

void ShowRemainingCount(engine::UiText* text, bool claimable, const char* key, int32_t remaining) {
    if (!text) return;
    // Visibility is settled before the early return, so a claimable guarantee hides the node and
    // leaves its old text in place.
    text->GetNode()->SetActive(!claimable);
    if (claimable) return;
    const std::string count = std::to_string(remaining);
    std::string line = LocalizationManager::GetLocalizedTextFormat(key, count);
    // A result equal to the key counts as a missing translation, and the bare number is shown.
    if (line.empty() || line == key) line = count;
    text->SetText(line);
}

}  // namespace event_page

void EventTutorialPopupBase::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void EventTutorialPopupBase::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // BindClicks clears old listeners first, so reopening the popup does not make one click run a
    // handler twice.
    event_page::BindClicks<EventTutorialPopupBase>(
        this, {{&_closeButton, &EventTutorialPopupBase::OnClickCloseButton},
               {&_probabilityButton, &EventTutorialPopupBase::OnClickProbabilityButton}});
}

void EventTutorialPopupBase::OnClickCloseButton() {
    AudioUtils::PlayButtonClick(1.0f);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void EventTutorialPopupBase::OnClickProbabilityButton() {
    AudioUtils::PlayButtonClick(1.0f);
    if (auto ui = UIManager::Find()) ui->Show<EventRewardProbabilityPopup>(UIParams{ProbabilitySource()});
}

}  // namespace cb
