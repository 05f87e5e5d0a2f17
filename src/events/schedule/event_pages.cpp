/*
 * Describes each event's page as a value built in a chain: every step returns a changed copy and
 * leaves its source alone, so a result not passed on is lost. Registration moves the finished page
 * into the registry by kind, and the lookups hand out pointers to the registered pages, never
 * copies.
 */
#include "events/schedule/event_pages.h"

#include <utility>

#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"
#include "events/schedule/by_event_kind.h"

namespace cb {

namespace {

using Registry = ByEventKind<EventPage>;

}  // namespace

EventPage EventPage::Preparing(Prepare step) const {
    EventPage page = *this;
    page.prepare = step;
    return page;
}

EventPage EventPage::CheckingBadges(void (*check)()) const {
    EventPage page = *this;
    page.checkBadges = check;
    return page;
}

// The label is kept as a view, so its text must outlive the registered page, as a string literal
// does.
EventPage EventPage::WithTab(std::string_view labelKey, int32_t order) const {
    EventPage page = *this;
    page.tabLabel = labelKey;
    page.tabOrder = order;
    return page;
}

EventPage EventPage::WithTabBadge(std::string node) const {
    EventPage page = *this;
    page.tabBadge = std::move(node);
    return page;
}

EventPage EventPage::SharingPageWith(EEventType first) const {
    EventPage page = *this;
    page.sharesPageWith = first;
    return page;
}

EventPage EventPage::NotCheckedWithButton() const {
    EventPage page = *this;
    page.checkedWithButton = false;
    return page;
}

EventPageRegistration::EventPageRegistration(EventPage page) { Registry::Add(std::move(page)); }

const EventPage* EventPages::Of(EEventType type) { return Registry::Of(type); }

std::vector<const EventPage*> EventPages::All() {
    std::vector<const EventPage*> pages;
    pages.reserve(Registry::All().size());
    for (const auto& [type, page] : Registry::All()) pages.push_back(&page);
    return pages;
}

std::vector<const EventPage*> EventPages::WithTabs() {
    std::vector<const EventPage*> pages = All();
    // Shortens only this call's list of pointers; the registry keeps the pages without a tab.
    std::erase_if(pages, [](const EventPage* page) { return page->tabLabel.empty(); });
    // Stable, so equal orders stay in the order of kinds: orders 80, 10, 80 come out as 10, then
    // both 80s as they stood.
    engine::StableSort(pages,
                       [](const EventPage* a, const EventPage* b) { return a->tabOrder < b->tabOrder; });
    return pages;
}

std::string detail::DefaultEventTabBadge(EEventType type) { return "Lobby.Event." + engine::EnumName(type); }

}  // namespace cb
