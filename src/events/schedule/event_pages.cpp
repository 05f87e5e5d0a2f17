#include "events/schedule/event_pages.h"

#include <map>
#include <utility>

#include "engine/values/enum_names.h"

namespace cb {

namespace {

// Filled by static initialisers, so built on first use.
std::map<EEventType, EventPage>& Registry() {
    static std::map<EEventType, EventPage> registry;
    return registry;
}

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

EventPageRegistration::EventPageRegistration(EventPage page) {
    const EEventType type = page.type;
    Registry().insert_or_assign(type, std::move(page));
}

const EventPage* EventPages::Of(EEventType type) {
    auto found = Registry().find(type);
    return found == Registry().end() ? nullptr : &found->second;
}

std::string detail::DefaultEventTabBadge(EEventType type) { return "Lobby.Event." + engine::EnumName(type); }

}  // namespace cb
