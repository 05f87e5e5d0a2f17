/*
 * Keeps the exchange shop's catalogue by event type, the ordered list of tabs on offer, and the
 * badges for new tabs. Each event type with a tab has a context in _contextByEventType, which
 * answers for availability, texts and purchase counts; this code routes questions and resets to
 * it. BuildCaches derives the items and tabs from the rows, contexts and running schedules, so the
 * contexts must be in place before it runs. When an event starts, ends or changes season, the
 * caches are rebuilt first and the update is announced afterwards.
 */
#include "events/event_shop/event_shop_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "events/event_shop/event_shop_badges.h"
#include "events/event_shop/event_shop_contexts.h"
#include "events/schedule/event_schedule_manager.h"
#include "lobby/badges/red_dot_manager.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

const ManagerRegistration<EventShopManager> kRow("EventShopManager");

// The shop's own name, the title of a tab whose event gives none.
constexpr const char* kShopTitleKey = "event_shop";

// The bool exists only to run this during static initialization, so the row type and the folder's
// alias are known before BuildCaches loads the rows.
const bool kRegistered = [] {
    RegisterRowAsset<EventShopDataSO>("event shop row");
    ResourceManager::RegisterAlias(std::string(EventShopManager::kEventShopFolder),
                                   "tables/events/event_shop");
    return true;
}();

// GetItemsForTab returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<EventShopRow> kNoRows;

}  // namespace

// The lookups and contexts come before BuildCaches, which drops rows without a context and asks
// the schedule manager which events are running.
engine::Task<> EventShopManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _eventScheduleManager = Managers::Find<EventScheduleManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _uiManager = Managers::Find<UIManager>();
    _rewardedAdManager = Managers::Find<RewardedAdManager>();
    EventManager::Subscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                         &EventShopManager::HandleEventScheduleEnded);
    ConfigureEventContexts();
    BuildCaches();
}

// Unsubscribes first, so that an ending schedule cannot rebuild the caches while they are being
// cleared.
void EventShopManager::Cleanup() {
    EventManager::Unsubscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                           &EventShopManager::HandleEventScheduleEnded);
    _itemsByEventType.clear();
    _availableTabs.clear();
    _contextByEventType.clear();
    BaseManager::Cleanup();
}

// The event types with a tab, each registered with its context; the golden Dozedove, the punch
// king, Zozavuzu and RevoruzeDazer have none.
void EventShopManager::ConfigureEventContexts() { _contextByEventType = EventShopContexts::MakeAll(); }

// Null means the event type has no tab. The map keeps ownership, so the pointer holds only until
// the entry is replaced or the map is cleared.
IEventShopContext* EventShopManager::ContextOf(EEventType eventType) const {
    auto found = _contextByEventType.find(eventType);
    return found == _contextByEventType.end() ? nullptr : found->second.get();
}

// Does not rebuild the caches; a test sets its contexts first and then calls UseRowsForTest, which
// does.
void EventShopManager::UseContextForTest(EEventType eventType, std::shared_ptr<IEventShopContext> context) {
    _contextByEventType[eventType] = std::move(context);
}

void EventShopManager::UseRowsForTest(std::vector<EventShopRow> rows) {
    // Even an empty list counts as the test's rows, because the optional is then set and the
    // packed ones are not loaded.
    _rowsForTest = std::move(rows);
    BuildCaches();
}

// ---------------------------------------------------------------- the catalogue and the tabs

// Tabs of running events come first, each group by event type.
void EventShopManager::BuildCaches() {
    // Emptied before anything can return early, so a missing resource manager or an empty table
    // leaves no stale tabs or items.
    _itemsByEventType.clear();
    _availableTabs.clear();
    // A test's own rows stand in for the packed ones.
    std::vector<EventShopRow> rows = _rowsForTest.value_or(std::vector<EventShopRow>{});
    if (!_rowsForTest) {
        auto resources = Managers::Find<ResourceManager>();
        if (!resources) return;
        for (const auto& row : resources->LoadAllCached<EventShopDataSO>(kEventShopFolder))
            rows.push_back(row);
    }
    if (rows.empty()) return;
    // Rows that are null, inactive or of an event type without a context are left out, which is
    // why the loop below can use ContextOf without a test.
    for (const auto& row : rows)
        if (row && row->isActive && ContextOf(row->eventType))
            _itemsByEventType[row->eventType].push_back(row);
    // Only the tab list depends on availability; the items of a tab not on offer stay in
    // _itemsByEventType.
    for (const auto& [type, items] : _itemsByEventType)
        if (!items.empty() && ContextOf(type)->IsAvailable()) _availableTabs.push_back(type);
    // Without a schedule manager this set stays empty and the tabs are ordered by event type
    // alone.
    std::set<EEventType> running;
    if (_eventScheduleManager)
        for (const EventScheduleRef& schedule : _eventScheduleManager->GetActiveEventSchedules())
            if (schedule) running.insert(schedule->eventType);
    // With tabs of types 3, 5 and 8 and only 8 running, the order becomes 8, 3, 5.
    std::sort(_availableTabs.begin(), _availableTabs.end(), [&](EEventType a, EEventType b) {
        const bool aRuns = running.contains(a), bRuns = running.contains(b);
        if (aRuns != bRuns) return aRuns;
        return static_cast<int32_t>(a) < static_cast<int32_t>(b);
    });
    // Comes last because the badges are worked out from _availableTabs.
    UpdateEventShopRedDots();
}

// The reference points into the cache, so it must not be kept across a rebuild.
const std::vector<EventShopRow>& EventShopManager::GetItemsForTab(EEventType tab) const {
    auto found = _itemsByEventType.find(tab);
    return found == _itemsByEventType.end() ? kNoRows : found->second;
}

// The output is overwritten in either case, so a caller's old texts do not survive a tab without a
// context.
bool EventShopManager::TryGetTabPresentation(EEventType tab, EventShopTabPresentation& presentation) {
    IEventShopContext* context = ContextOf(tab);
    presentation = context ? context->GetPresentation() : EventShopTabPresentation{};
    return context != nullptr;
}

std::string EventShopManager::TabTitle(EEventType tab) {
    EventShopTabPresentation presentation;
    if (TryGetTabPresentation(tab, presentation) && !presentation.TabDisplayName.empty())
        return presentation.TabDisplayName;
    return LocalizationManager::GetLocalizedText(kShopTitleKey);
}

// A null item, or one whose event type has no context, counts as never bought.
int32_t EventShopManager::GetPurchasedCount(const EventShopDataSO* item) {
    IEventShopContext* context = item ? ContextOf(item->eventType) : nullptr;
    return context ? context->GetPurchasedCount(*item) : 0;
}

// ---------------------------------------------------------------- what others tell the shop

void EventShopManager::OnEventActivationChanged(EEventType eventType, bool /*isActive*/) {
    // The activation flag is ignored: BuildCaches asks each context anew whether its tab is
    // available. Listeners are told only after the rebuild, so they read the new tabs.
    if (!ContextOf(eventType)) return;
    BuildCaches();
    DispatchEventShopUpdated(eventType);
}

void EventShopManager::OnSeasonChanged(EEventType eventType, int32_t newSeason) {
    // The context hears of the new season before the rebuild, so its answers there already belong
    // to that season.
    if (IEventShopContext* context = ContextOf(eventType)) context->OnSeasonChanged(newSeason);
    OnEventActivationChanged(eventType, false);
}

void EventShopManager::OnDailyReset() {
    // Goes to all contexts, including those whose tab is not on offer now.
    for (const auto& [type, context] : _contextByEventType) context->OnDailyReset();
}

void EventShopManager::MarkEventShopTabSeen(EEventType eventType) {
    if (IEventShopContext* context = ContextOf(eventType)) context->MarkTabSeen();
    // Refreshed at once, so the tab's dot and the shop's own dot follow what the context now says.
    UpdateEventShopRedDots();
}

void EventShopManager::HandleEventScheduleEnded(const EventScheduleEndedEventData& ended) {
    // An ended event without a schedule names no event type, so there is nothing to rebuild.
    if (ended.Schedule) OnEventActivationChanged(ended.Schedule->eventType, false);
}

void EventShopManager::DispatchEventShopUpdated(EEventType eventType) {
    EventShopUpdatedEventData data;
    data.EventType = eventType;
    EventManager::Dispatch(GameEventType::EventShopUpdated, data);
}

// The context does the recording and the saving; no update is announced from here.
void EventShopManager::IncrementPurchasedCount(const EventShopDataSO& item) {
    if (IEventShopContext* context = ContextOf(item.eventType)) context->IncrementPurchasedCount(item);
}

// ---------------------------------------------------------------- badges

bool EventShopManager::IsEventShopTabNew(EEventType eventType) {
    IEventShopContext* context = ContextOf(eventType);
    return context && context->IsTabNew();
}

bool EventShopManager::HasNewEventShopTabs() {
    // Looks only at tabs on offer, the same rule the badges follow.
    return std::any_of(_availableTabs.begin(), _availableTabs.end(),
                       [this](EEventType tab) { return IsEventShopTabNew(tab); });
}

// The tab's id is the shop's node id, a dot and the event type's enum name, which places it under
// the shop's node.
std::string EventShopManager::GetEventShopTabNodeId(EEventType eventType) {
    return std::string(kEventShopNode) + "." + engine::EnumName(eventType);
}

// Only the tabs on offer can be new. The badge tree makes the nodes of a few tabs only; the others
// light the shop's event entry alone.
void EventShopManager::UpdateEventShopRedDots() {
    auto dots = Managers::Find<RedDotManager>();
    if (!dots) return;
    // The nodes have to exist before their dots are set below.
    EventShopBadges::EnsureEventShopNodes(*dots);
    bool any = false;
    // Runs over all contexts and not just the offered tabs, so that a tab which has closed gets
    // its dot switched off.
    for (const auto& [type, context] : _contextByEventType) {
        const bool offered =
            std::find(_availableTabs.begin(), _availableTabs.end(), type) != _availableTabs.end();
        const bool isNew = offered && IsEventShopTabNew(type);
        any = any || isNew;
        dots->SetRedDotActive(GetEventShopTabNodeId(type), isNew);
    }
    // The shop's own dot is lit when at least one offered tab is new, and goes out with the last
    // of them.
    dots->SetRedDotActive(kEventShopNode, any);
}

}  // namespace cb
