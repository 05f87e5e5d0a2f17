// What the event hub needs of one live event: the page it shows and its template, its tab, the step
// that brings the event's manager into its season at every opening, and the check of the event's
// badges.
// Each event registers its page from its own folder, so the hub names no event:
//
//     const EventPageRegistration kPage(
//         EventPage::Of<LuckyCapsuleEventPanel>(EEventType::LuckyCapsule, "LuckyCapsuleEventPanel")
//             .WithTab("LuckyCapsule_title", 80)
//             .PreparingManager<LuckyCapsuleManager>()
//             .CheckingBadges<&LuckyCapsuleBadges::CheckAll>());
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "events/schedule/event_panel.h"
#include "events/schedule/event_schedule_rows.h"
#include "ui/badges/feature_badges.h"

namespace cb {

struct EventPage {
    using Find = EventPanelBase* (*)(engine::Node& hub);
    using Initialize = engine::Task<> (*)(EventPanelBase& page, EventScheduleRef schedule);
    using Prepare = engine::Task<> (*)(int32_t season, EEventType type);

    EEventType type{};
    // The template a page is made from, unless the hub is given another.
    std::string_view pageTemplate;
    // The page made before under the hub, inactive ones included, or null.
    Find find = nullptr;
    Initialize initialize = nullptr;
    // Asked for every row of the calendar, locked ones too; none for an event that needs no step.
    Prepare prepare = nullptr;
    void (*checkBadges)() = nullptr;
    // The lobby's button runs the check whenever it is set up, unless the event leaves its badges
    // to its own screens.
    bool checkedWithButton = true;
    // The text key of the event's tab in the hub; a page without one has no tab.
    std::string_view tabLabel;
    // The tab's place among the hub's tabs, the lowest first.
    int32_t tabOrder = 0;
    // The badge node of the event's tab.
    std::string tabBadge;
    // The kind whose one page this one shares: the first of them met in the calendar keeps it.
    std::optional<EEventType> sharesPageWith;

    // The page of class Panel; `exactClass` for a class that another event's page derives from.
    template <class Panel>
    static EventPage Of(EEventType type, std::string_view pageTemplate, bool exactClass = false);

    EventPage Preparing(Prepare step) const;
    // The manager's `PrepareForSeasonAsync`, by season (and kind, where it takes one); nothing while
    // the manager is missing.
    template <class Manager>
    EventPage PreparingManager() const {
        return Preparing(&PrepareManager<Manager>);
    }
    EventPage CheckingBadges(void (*check)()) const;
    // A check of the manager or the registered badge set that holds it, skipped while that is
    // missing.
    template <auto check>
    EventPage CheckingBadges() const {
        return CheckingBadges(&RunCheck<check>);
    }
    EventPage WithTab(std::string_view labelKey, int32_t order) const;
    EventPage WithTabBadge(std::string node) const;
    EventPage SharingPageWith(EEventType first) const;
    EventPage NotCheckedWithButton() const;

private:
    template <class Manager>
    static engine::Task<> PrepareManager(int32_t season, EEventType type) {
        auto manager = Managers::Find<Manager>();
        if (!manager) return engine::Task<>::Completed();
        if constexpr (requires { manager->PrepareForSeasonAsync(season, type); })
            return manager->PrepareForSeasonAsync(season, type);
        else
            return manager->PrepareForSeasonAsync(season);
    }
    template <class Owner>
    struct CheckOwner;
    template <class Owner>
    struct CheckOwner<void (Owner::*)()> {
        using Type = Owner;
    };
    template <auto check>
    static void RunCheck() {
        using Owner = typename CheckOwner<decltype(check)>::Type;
        if constexpr (std::is_base_of_v<FeatureBadges, Owner>) {
            if (Owner* owner = FeatureBadges::Find<Owner>()) (owner->*check)();
        } else if (auto owner = Managers::Find<Owner>()) {
            (owner.Get()->*check)();
        }
    }
    template <class Panel, bool exactClass>
    static EventPanelBase* FindPage(engine::Node& hub) {
        std::vector<Panel*> found;
        hub.GetComponentsInChildren<Panel>(found, true);
        for (Panel* panel : found)
            if (!exactClass || typeid(*panel) == typeid(Panel)) return panel;
        return nullptr;
    }
};

class EventPageRegistration {
public:
    explicit EventPageRegistration(EventPage page);
};

namespace EventPages {
// The registered page of the kind, or null.
const EventPage* Of(EEventType type);
// Every registered page, in the order of their kinds.
std::vector<const EventPage*> All();
// The pages with a tab, in the order of their tabs.
std::vector<const EventPage*> WithTabs();
}  // namespace EventPages

namespace detail {
// "Lobby.Event.<type>": where a tab's badge hangs unless its event names another.
std::string DefaultEventTabBadge(EEventType type);
}  // namespace detail

template <class Panel>
EventPage EventPage::Of(EEventType type, std::string_view pageTemplate, bool exactClass) {
    EventPage page;
    page.type = type;
    page.pageTemplate = pageTemplate;
    page.tabBadge = detail::DefaultEventTabBadge(type);
    page.find = exactClass ? &FindPage<Panel, true> : &FindPage<Panel, false>;
    page.initialize = [](EventPanelBase& panel, EventScheduleRef schedule) -> engine::Task<> {
        return static_cast<Panel&>(panel).InitializeAsync(std::move(schedule));
    };
    return page;
}

}  // namespace cb
