/*
 * Holds the process-wide instance of each outside service and hands out references to it. Eight
 * services sit in plain slots that make their desktop form on the first Get, with no locking, so
 * they belong to one thread. The crash reporter has a slot of its own that is never empty. A
 * reference from a getter lasts only until the matching setter or Reset replaces the service, so
 * callers fetch it again instead of keeping it.
 */
#include "engine/device/outside_world.h"

#include <atomic>

namespace engine {

namespace {

// Owns one service behind its interface. An empty pointer means "not made yet", so clearing it is
// enough to get a fresh Desktop on the next Get.
template <class Interface, class Desktop>
struct Slot {
    std::unique_ptr<Interface> service;
    Interface& Get() {
        if (!service) service = std::make_unique<Desktop>();
        return *service;
    }
};

Slot<RewardedAds, DesktopRewardedAds> gAds;
Slot<AnalyticsService, DesktopAnalytics> gAnalytics;
Slot<AttributionService, DesktopAttribution> gAttribution;
Slot<PushMessaging, DesktopPushMessaging> gPush;
Slot<LocalNotifications, DesktopLocalNotifications> gNotifications;
Slot<StoreReview, DesktopStoreReview> gReview;
Slot<StoreClient, DesktopStoreClient> gStore;
Slot<SocialSignIn, DesktopSocialSignIn> gSignIn;

// Reached from other threads, so made on first use, which the language makes safe, and swapped
// only on the main thread; and from a program that fails as its static objects go, so never
// destroyed: a report of an end during the program's exit reached a service already gone.
std::unique_ptr<CrashReporter>& CrashReportsSlot() {
    static auto* slot = new std::unique_ptr<CrashReporter>(std::make_unique<DesktopCrashReporter>());
    return *slot;
}

}  // namespace

RewardedAds& OutsideWorld::Ads() { return gAds.Get(); }
AnalyticsService& OutsideWorld::Analytics() { return gAnalytics.Get(); }
AttributionService& OutsideWorld::Attribution() { return gAttribution.Get(); }
CrashReporter& OutsideWorld::CrashReports() { return *CrashReportsSlot(); }
PushMessaging& OutsideWorld::Push() { return gPush.Get(); }
LocalNotifications& OutsideWorld::Notifications() { return gNotifications.Get(); }
StoreReview& OutsideWorld::Review() { return gReview.Get(); }
StoreClient& OutsideWorld::Store() { return gStore.Get(); }
SocialSignIn& OutsideWorld::SignIn() { return gSignIn.Get(); }

// A null service here, as in the other plain setters, empties the slot, and the next getter call
// makes the desktop form again.
void OutsideWorld::SetAds(std::unique_ptr<RewardedAds> service) { gAds.service = std::move(service); }
void OutsideWorld::SetAnalytics(std::unique_ptr<AnalyticsService> service) {
    gAnalytics.service = std::move(service);
}
void OutsideWorld::SetAttribution(std::unique_ptr<AttributionService> service) {
    gAttribution.service = std::move(service);
}
// Null is ignored, unlike in the other setters: CrashReports dereferences the slot without a
// check, so it must always hold a reporter.
void OutsideWorld::SetCrashReports(std::unique_ptr<CrashReporter> service) {
    if (service) CrashReportsSlot() = std::move(service);
}
void OutsideWorld::SetPush(std::unique_ptr<PushMessaging> service) { gPush.service = std::move(service); }
void OutsideWorld::SetNotifications(std::unique_ptr<LocalNotifications> service) {
    gNotifications.service = std::move(service);
}
void OutsideWorld::SetReview(std::unique_ptr<StoreReview> service) { gReview.service = std::move(service); }
void OutsideWorld::SetStore(std::unique_ptr<StoreClient> service) { gStore.service = std::move(service); }
void OutsideWorld::SetSignIn(std::unique_ptr<SocialSignIn> service) { gSignIn.service = std::move(service); }

void OutsideWorld::Reset() {
    gAds.service.reset();
    gAnalytics.service.reset();
    gAttribution.service.reset();
    gPush.service.reset();
    gNotifications.service.reset();
    gReview.service.reset();
    gStore.service.reset();
    gSignIn.service.reset();
    // Replaced at once rather than emptied, because nothing would refill this slot on the next
    // use.
    CrashReportsSlot() = std::make_unique<DesktopCrashReporter>();
}

}  // namespace engine
