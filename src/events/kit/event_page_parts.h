// Small steps that every live event's page repeats: its buttons bound to its handlers, its badges
// named under the event's node, the count of tickets left to a guarantee, the guide popup that
// leads to the odds, and the track step that reads the event's manager.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "core/managers/managers.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "events/event_shop/event_reward_probability_popup.h"
#include "events/kit/ticket_progress_track.h"
#include "events/kit/ticket_roulette_page.h"
#include "events/schedule/event_type.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_params.h"

namespace engine {
class Node;
class Toggle;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;

namespace event_page {

// Each button that the layout has loses its listeners and calls the page's handler.
template <class Page>
void BindClicks(Page* page,
                std::initializer_list<std::pair<engine::Ref<engine::Button>*, void (Page::*)()>> buttons) {
    for (auto [button, handler] : buttons) {
        if (!*button) continue;
        (*button)->onClick.Clear();
        (*button)->OnClick(page, handler);
    }
}

struct Badge {
    engine::Ref<RedDotComponent>* dot;
    engine::Ref<engine::Button>* button;
    const char* suffix;  // after the event's node, ".Missions"
};
// A badge of the layout's, else the button's own, else one added to it, named under the prefix.
void SetupBadges(const std::string& prefix, std::initializer_list<Badge> badges);

// A span as days, hours and minutes above a day, hours, minutes and seconds above an hour, else
// minutes and seconds, each in its key's words.
std::string FormatSpan(int64_t seconds, const char* daysKey, const char* hoursKey, const char* minutesKey);

// The time left to the end of the calendar's running schedule of that event in the words of the
// remaining-time keys; empty while none runs, and a time past the end counts as none left.
std::string ScheduleCountdownText(EEventType eventType);

// The strip's parts, as every ticket page names them in its layout.
template <class Page>
TicketProgressTrackParts TrackPartsOf(Page& page) {
    return {&page._progressSlider,          &page._progressText,
            &page._claimAllProgressButton,  &page._progressScrollRect,
            &page._progressRewardContainer, &page._progressRewardItemTemplate,
            &page._lastProgressRewardItem};
}

// The guarantee's counter while it is being earned; the hints to claim it once it is due.
void ShowGuaranteeState(engine::Node* counting, bool claimable, std::initializer_list<engine::Node*> hints);

// The page's button sound, then the screen by its name, where a screen manager runs.
void OpenScreen(const char* name, const UIParams& params = {});

// Hides a page while it prepares, without taking it out of the layout, and shows it again.
void SetPageShown(engine::UiGroup* group, bool shown);

// The skip toggle switched on while a spin runs skips that spin only: the toggle goes back off and
// the stored setting stays. True when it did; else the page stores the setting.
template <class Roulette>
bool SkipOnlyTheRunningSpin(Roulette* roulette, engine::Toggle* toggle, bool isOn) {
    if (!isOn || !roulette || !roulette->IsSpinning()) return false;
    roulette->RequestSkipOnce();
    if (toggle) toggle->SetIsOn(false, false);
    return true;
}

// The skip toggle shows the stored setting and answers the page's handler alone, and the wheel
// takes the setting; nothing without a toggle.
template <class Page, class Roulette>
void BindSkipToggle(engine::Toggle* toggle, bool skip, Page* page, void (Page::*onChanged)(bool),
                    Roulette* roulette) {
    if (!toggle) return;
    toggle->SetIsOn(skip, false);
    toggle->onValueChanged.Clear();
    toggle->onValueChanged.Connect(page, onChanged);
    if (roulette) roulette->SetSkipAnimation(skip);
}

// A switch of the toggle: the running spin only, or else the manager's stored setting and the wheel.
template <class Manager, class Roulette>
void TakeSkipSetting(Manager* manager, Roulette* roulette, engine::Toggle* toggle, bool isOn) {
    if (SkipOnlyTheRunningSpin(roulette, toggle, isOn)) return;
    if (manager) manager->SetSkipAnimationEnabled(isOn);
    if (roulette) roulette->SetSkipAnimation(isOn);
}

// A season preparation may have made a new roulette: the page takes it and hears its spins.
template <class Service, class Owner, class Method>
void TakeService(Service* current, Service*& held, Owner* owner, Method method) {
    if (current == held) return;
    held = current;
    if (held) {
        held->OnSpinCompleted.DisconnectOwner(owner);
        held->OnSpinCompleted.Connect(owner, method);
    }
}

// Drops the owner's earlier connection, so that a page wired again hears the signal once.
template <class Signal, class Owner, class Method>
void Reconnect(Signal& signal, Owner* owner, Method method) {
    signal.DisconnectOwner(owner);
    signal.Connect(owner, method);
}

// Lets go of the manager's list of notable wins and of the roulette's spins, the latter only while
// the page's roulette is still the manager's: one that the manager has replaced may be gone.
template <class Manager, class Service, class Owner>
void DisconnectFromEvent(Manager* manager, Service* roulette, Owner* owner) {
    if (!manager) return;
    if (roulette && manager->RouletteService() == roulette) roulette->OnSpinCompleted.DisconnectOwner(owner);
    manager->OnRewardInfoListUpdated.DisconnectOwner(owner);
}

// The tickets left to the guarantee in the key's words, the bare count where the key has no text;
// hidden while the guarantee waits to be claimed.
void ShowRemainingCount(engine::UiText* text, bool claimable, const char* key, int32_t remaining);

}  // namespace event_page

// How an event works, opened on the first show of each season and by the page's guide button; it
// leads to the odds of the event's draw.
class EventTutorialPopupBase : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _probabilityButton;
    FIELDS(_closeButton, _probabilityButton)

protected:
    virtual EventRewardProbabilitySource ProbabilitySource() const = 0;

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnClickCloseButton();
    void OnClickProbabilityButton();
};

// The page of a ticket event that keeps its manager: the strip takes the parts the page's layout
// names and the season's count of its manager.
template <class Page, class Manager>
class TicketEventPage : public TicketRoulettePage {
protected:
    TicketProgressTrackParts TrackParts() override {
        return event_page::TrackPartsOf(static_cast<Page&>(*this));
    }
    int32_t SeasonSpins() const override { return _manager ? _manager->GetSeasonTotalSpins() : 0; }

    engine::Ref<Manager> _manager;
};

// One step of an event's track of rewards by tickets, reading that event's manager.
template <class Manager>
class EventProgressRewardItemUI : public TicketProgressRewardItemUI {
protected:
    std::optional<Standing> ReadStanding(int32_t rewardIndex) override {
        if (!_manager) _manager = Managers::Find<Manager>();
        if (!_manager) return std::nullopt;
        Standing standing{_manager->GetSeasonTotalSpins(), _manager->IsProgressRewardClaimed(rewardIndex)};
        if (auto* roulette = _manager->RouletteService())
            if (const auto next = roulette->GetProgressRewardDataByIndex(rewardIndex + 1))
                standing.nextRequiredTickets = next->requiredTickets;
        return standing;
    }

private:
    engine::Ref<Manager> _manager;
};

}  // namespace cb
