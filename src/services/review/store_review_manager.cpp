/*
 * Two cached answers sit in front of the device settings: whether the player has answered, and
 * whether the prompt was shown lately. ReadyToOpenPopup combines them with the stage condition
 * into _readyToOpen, and OpenReviewPopup shows the popup and uses that flag up. The answer then
 * goes to OpenReview, which falls back to the store page, or to OpenInquiryEmail, which falls back
 * to a toast.
 */
#include "services/review/store_review_manager.h"

#include <fmt/format.h>

#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/device/address_opener.h"
#include "engine/device/device.h"
#include "engine/device/device_info.h"
#include "engine/device/outside_world.h"
#include "engine/tasks/waits.h"
#include "engine/values/date_time.h"
#include "engine/values/invariant_text.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "server/wire_format.h"
#include "services/review/induce_review_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

const ManagerRegistration<StoreReviewManager> kRow("StoreReviewManager");

constexpr float kToastSeconds = 0.1f;
constexpr const char* kSeparator = "________________________________________";

// The date code keeps the date's kind in its top two bits; only the ticks compare.
constexpr int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;

}  // namespace

engine::Task<> StoreReviewManager::InitializeAsync() { co_await BaseManager::InitializeAsync(); }

bool StoreReviewManager::CheckClearCondition() const {
    auto player = GetManager<PlayerDataManager>();
    // Without player data the stage counts as not cleared, so the prompt stays away.
    if (!player) return false;
    for (const StageClearRecord& record : player->StageClearRecords())
        if (record.stageID == kClearConditionStage) return true;
    return false;
}

bool StoreReviewManager::IsAlreadyReview() {
    // The setting is read on the first call only. A missing store or key counts as not answered,
    // and that result is cached as well.
    if (!_isAlreadyReview) {
        engine::KeyValueStore* settings = engine::Device::CurrentSettings();
        _isAlreadyReview = settings && settings->GetInt(STORE_REVIEW_KEY, 0) == 1;
    }
    return *_isAlreadyReview;
}

void StoreReviewManager::SetIsAlreadyReview(bool answered) {
    // An empty cache equals neither true nor false, so a first call goes on to write the setting
    // even if the same value is already stored.
    if (_isAlreadyReview == answered) return;
    _isAlreadyReview = answered;
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings())
        settings->SetInt(STORE_REVIEW_KEY, answered ? 1 : 0);
}

void StoreReviewManager::SetAlreadyReview() {
    // IsAlreadyReview fills the cache from the settings first, so an answer stored in an earlier
    // session is not written again.
    if (!IsAlreadyReview()) SetIsAlreadyReview(true);
}

// Worked out on the first call and then kept until the setter replaces it, without another look at
// the clock.
bool StoreReviewManager::IsPopupOpenWithInSevenDays() {
    if (!_isPopupOpenWithinSevenDays) {
        bool within = false;
        engine::KeyValueStore* settings = engine::Device::CurrentSettings();
        std::string stored = settings ? settings->GetString(LAST_REVIEW_POPUP_DATE_KEY) : "";
        // A stored text that does not parse as a number counts as no recent prompt.
        if (auto code = engine::ParseInt64(stored)) {
            int64_t shownTicks = *code & kTicksMask;
            // The division is in floating point, so part days count: 6.5 days is still within the
            // quiet time, exactly 7 is not. A stored date ahead of the clock gives a negative
            // number and counts as within.
            double days = double(ServerTimeManager::NowOrSystemTime().Ticks() - shownTicks) /
                          double(engine::TimeSpan::kTicksPerDay);
            within = days < kQuietDays;
        }
        _isPopupOpenWithinSevenDays = within;
    }
    return *_isPopupOpenWithinSevenDays;
}

void StoreReviewManager::SetIsPopupOpenWithInSevenDays(bool shown) {
    _isPopupOpenWithinSevenDays = shown;
    // False changes only the cached answer; the stored date stays as it was.
    if (!shown) return;
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings())
        settings->SetString(LAST_REVIEW_POPUP_DATE_KEY,
                            std::to_string(ServerTimeManager::NowOrSystemTime().ToBinary()));
}

void StoreReviewManager::ReadyToOpenPopup() {
    // The stage is tested first, so the settings and the clock are not consulted until it is
    // cleared.
    if (CheckClearCondition() && !IsAlreadyReview() && !IsPopupOpenWithInSevenDays()) {
        _readyToOpen = true;
        // Arming resets the jackpot mark, so SetIsJackpot(true) has to come after this call to
        // last.
        _isJackpot = false;
    } else {
        _readyToOpen = false;
    }
}

// Finishes only when the popup has closed, so a caller that awaits it can carry on with the next
// step afterwards. Only the stage and the UI manager are tested here; the earlier answer and the
// quiet days are tested when the prompt is armed.
engine::Task<> StoreReviewManager::OpenReviewPopup() {
    engine::Ref<UIManager> ui = UIManager::Find();
    if (!CheckClearCondition() || !ui) co_return;
    // The date is stored before the popup appears, so the showing counts even if the app ends
    // while it is open.
    SetIsPopupOpenWithInSevenDays(true);
    _readyToOpen = false;
    co_await ui->ShowAsync<InduceReviewPopup>();
    while (ui && ui->IsOpened<InduceReviewPopup>()) co_await engine::NextFrame();
}

void StoreReviewManager::OpenReview() { RequestStoreReviewAsync().Forget(); }

// The store page opens in two cases: no review flow could be obtained, or the flow was obtained
// but did not launch.
engine::Task<> StoreReviewManager::RequestStoreReviewAsync() {
    std::optional<engine::ReviewFlow> flow = co_await engine::OutsideWorld::Review().RequestReviewFlowAsync();
    if (!flow) {
        OpenStorePage();
        co_return;
    }
    bool launched = co_await engine::OutsideWorld::Review().LaunchReviewFlowAsync(*flow);
    if (!launched) OpenStorePage();
}

void StoreReviewManager::OpenStorePage() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // An address in the settings takes precedence; the built-in one serves when the key or the
    // whole store is missing.
    engine::AddressOpener::Open(settings ? settings->GetString(kStorePageSetting, kDefaultStorePage)
                                         : std::string(kDefaultStorePage));
}

std::string StoreReviewManager::InquiryBody(const std::string& gamerId) {
    const engine::DeviceInfo& device = engine::DeviceInfo::Current();
    return fmt::format("gamerId : {}\nVersion : {}\nDevice Model : {}\n\nDevice OS : {}\n\n{}\n\n{}",
                       gamerId.empty() ? "Unknown" : gamerId, WireFormat::GetAppVersion(), device.model,
                       device.operatingSystem, kSeparator,
                       LocalizationManager::GetLocalizedText("inquiry_mail_body_placeholder"));
}

void StoreReviewManager::OpenInquiryEmail() {
    bool opened = false;
    // An exception while the texts, the body or the draft are being made is treated like a mail
    // program that did not open: the player gets the toast.
    try {
        auto server = GetManager<ServerManager>();
        std::string subject = LocalizationManager::GetLocalizedText("inquiry_mail_subject");
        engine::KeyValueStore* settings = engine::Device::CurrentSettings();
        std::string to =
            settings ? settings->GetString(kSupportMailSetting, kDefaultSupportMail) : kDefaultSupportMail;
        // The mail address goes to the desktop's opener as one argument: no shell sees it.
        opened = engine::AddressOpener::Open(engine::AddressOpener::MailDraft(
            to, subject, InquiryBody(server ? server->CurrentGamerId() : "")));
    } catch (const std::exception&) {
        opened = false;
    }
    if (!opened)
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("inquiry_mail_failed"), kToastSeconds,
                                ToastType::Default);
}

}  // namespace cb
