// The services beyond the game on this machine: adverts, analytics, attribution, crash reports,
// push messaging, local notifications, the store review, the purchase store and the social
// sign-ins. Each starts as its desktop form, made on first use; tests and the driver put in forms
// of their own. Main thread, except the crash reporter, which any thread may reach.
#pragma once
#include <memory>

#include "engine/device/analytics_service.h"
#include "engine/device/attribution_service.h"
#include "engine/device/crash_reporter.h"
#include "engine/device/local_notifications.h"
#include "engine/device/push_messaging.h"
#include "engine/device/rewarded_ads.h"
#include "engine/device/social_sign_in.h"
#include "engine/device/store_client.h"
#include "engine/device/store_review.h"

namespace engine {

class OutsideWorld {
public:
    static RewardedAds& Ads();
    static AnalyticsService& Analytics();
    static AttributionService& Attribution();
    static CrashReporter& CrashReports();
    static PushMessaging& Push();
    static LocalNotifications& Notifications();
    static StoreReview& Review();
    static StoreClient& Store();
    static SocialSignIn& SignIn();

    static void SetAds(std::unique_ptr<RewardedAds> service);
    static void SetAnalytics(std::unique_ptr<AnalyticsService> service);
    static void SetAttribution(std::unique_ptr<AttributionService> service);
    static void SetCrashReports(std::unique_ptr<CrashReporter> service);
    static void SetPush(std::unique_ptr<PushMessaging> service);
    static void SetNotifications(std::unique_ptr<LocalNotifications> service);
    static void SetReview(std::unique_ptr<StoreReview> service);
    static void SetStore(std::unique_ptr<StoreClient> service);
    static void SetSignIn(std::unique_ptr<SocialSignIn> service);

    // Back to fresh desktop forms (between two games in one process, and between tests).
    static void Reset();
};

}  // namespace engine
