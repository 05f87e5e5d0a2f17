// Decides when to invite the player to rate the game, shows the invitation and carries out the
// answer: five stars lead to the store's review, fewer to a mail to support. Good moments arm the
// prompt; it shows at a calm point in the lobby, once in seven days at most, only after stage 2005
// is cleared, and never again once the player has answered.
#pragma once
#include <optional>

#include "core/managers/base_manager.h"

namespace cb {

class StoreReviewManager : public BaseManager {
public:
    static constexpr const char* STORE_REVIEW_KEY = "StoreReview";
    static constexpr const char* LAST_REVIEW_POPUP_DATE_KEY = "LastReviewPopupDate";
    static constexpr int kClearConditionStage = 2005;
    static constexpr double kQuietDays = 7;
    static constexpr const char* kSupportMailSetting = "SupportMailAddress";
    static constexpr const char* kStorePageSetting = "StorePageAddress";
    static constexpr const char* kDefaultSupportMail = "support@coilbreak.example";
    static constexpr const char* kDefaultStorePage = "https://coilbreak.example/store";

    engine::Task<> InitializeAsync() override;

    void ReadyToOpenPopup();
    void SetIsJackpot(bool isJackpot) { _isJackpot = isJackpot; }
    bool ReadyToOpen() const { return _readyToOpen; }
    bool IsJackpot() const { return _isJackpot; }
    engine::Task<> OpenReviewPopup();
    void OpenReview();
    void SetAlreadyReview();
    void OpenInquiryEmail();

    bool IsAlreadyReview();
    void SetIsAlreadyReview(bool answered);
    bool IsPopupOpenWithInSevenDays();
    void SetIsPopupOpenWithInSevenDays(bool shown);

    // The body of the inquiry mail, lines joined by "\n".
    static std::string InquiryBody(const std::string& gamerId);

private:
    bool CheckClearCondition() const;
    engine::Task<> RequestStoreReviewAsync();
    void OpenStorePage();

    std::optional<bool> _isAlreadyReview;
    std::optional<bool> _isPopupOpenWithinSevenDays;
    bool _readyToOpen = false;
    bool _isJackpot = false;
};

}  // namespace cb
