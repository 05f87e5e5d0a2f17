// The lobby's settings screen: three tabs (settings, mail, notices). The settings tab holds the
// volumes, the vibration and notification switches, the language, and the ways to the account,
// coupon and language popups, an inquiry mail, purchase restore and the two policy pages. The
// four settings are read at every opening and written at every closing; the volumes reach the
// mixer at once.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/settings/settings_values.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;
// Declared only, since this header uses them through shared pointers, references and function
// signatures. Code that creates or reads a record needs its full definition.
struct NoticeData;
struct MailData;

// The values set the order in which the map from Tabs() is walked.
enum class ESettingsTab { Settings = 0, Mail = 1, Notice = 2 };

// Holds the widgets, the working copy of the settings and the two server lists for all three tabs.
// The tabs share `_currentTab` and the switching code, while each list tab has its own load,
// refresh, create and cleanup methods. Asynchronous work can finish after the screen has gone, so
// a coroutine has to test a reference to the screen before touching members, or be static and use
// none.
class SettingsUI : public UIBase {
public:
    // Inclusive: the coupon button appears at level 3.
    static constexpr int32_t kCouponMinimumLevel = 3;
    // These ids name nodes of the badge tree. A tab's dot is bound by this text, so it must match
    // the tree's id exactly.
    static constexpr std::string_view kNoticeRedDotId = "Setting.Notice";
    static constexpr std::string_view kMailRedDotId = "Setting.Mail";
    static constexpr float kToastSeconds = 0.1f;

    // References to the screen's widgets. Any of them may be empty, in which case the code that
    // would use the widget skips it.
    engine::Ref<engine::UiText> _titleText;
    // Two ways to close, both connected to OnCloseClicked.
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Button> _settingsTabButton, _mailTabButton, _noticeTabButton;
    engine::Ref<engine::UiText> _settingsTabText, _mailTabText, _noticeTabText;
    engine::Ref<engine::Node> _settingsContent, _mailContent, _noticeContent;
    engine::Ref<engine::Slider> _bgmSlider, _sfxSlider;
    engine::Ref<engine::UiText> _bgmLabel, _sfxLabel;
    engine::Ref<engine::Button> _languageButton;
    engine::Ref<engine::UiText> _languageLabel, _languageText;
    engine::Ref<engine::Button> _vibrationButton, _notificationButton;
    engine::Ref<engine::UiText> _vibrationText, _notificationText;
    // Each on icon belongs with its off icon: they are switched together, and a pair with one
    // missing is left alone.
    engine::Ref<engine::Node> _vibrationOnIcon, _vibrationOffIcon, _notificationOnIcon, _notificationOffIcon;
    engine::Ref<engine::Button> _couponButton, _inquiryButton, _purchaseRestoreButton, _termsOfServiceButton,
        _privacyPolicyButton, _accountLinkButton;
    engine::Ref<engine::UiText> _couponText, _inquiryText, _purchaseRestoreText, _termsOfServiceText,
        _privacyPolicyText, _accountLinkText;
    engine::Ref<engine::UiText> _versionText;
    engine::Ref<engine::UiText> _mailEmptyText, _noticeEmptyText, _mailExpiredText, _receiveAllMailText;
    engine::Ref<engine::Button> _receiveAllMailButton;
    engine::Ref<engine::ScrollView> _noticeScrollView;
    engine::Ref<engine::ScrollView> _mailScrollView;
    // Names every reference declared above, so a new widget reference has to be added in both
    // places. The badge references below are left out because they are filled at run time.
    FIELDS(_titleText, _closeButton, _backgroundCloseButton, _settingsTabButton, _mailTabButton,
           _noticeTabButton, _settingsTabText, _mailTabText, _noticeTabText, _settingsContent, _mailContent,
           _noticeContent, _bgmSlider, _sfxSlider, _bgmLabel, _sfxLabel, _languageButton, _languageLabel,
           _languageText, _vibrationButton, _notificationButton, _vibrationText, _notificationText,
           _vibrationOnIcon, _vibrationOffIcon, _notificationOnIcon, _notificationOffIcon, _couponButton,
           _inquiryButton, _purchaseRestoreButton, _termsOfServiceButton, _privacyPolicyButton,
           _accountLinkButton, _couponText, _inquiryText, _purchaseRestoreText, _termsOfServiceText,
           _privacyPolicyText, _accountLinkText, _versionText, _mailEmptyText, _noticeEmptyText,
           _mailExpiredText, _receiveAllMailText, _receiveAllMailButton, _noticeScrollView, _mailScrollView)

    // Found on the notice and mail tabs, or added there, at each opening.
    engine::Ref<RedDotComponent> _noticeTabRedDot, _mailTabRedDot;

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // Without `forceSwitch` a call for the current tab does nothing; with it the tab is shown and
    // loaded again.
    void SwitchToTab(ESettingsTab tab, bool forceSwitch);
    ESettingsTab CurrentTab() const { return _currentTab; }
    const SettingsValues& Values() const { return _values; }

    static constexpr std::string_view kNoticeItemTemplate = "NoticeItem";
    static constexpr std::string_view kMailItemTemplate = "MailItem";
    // Refers to the screen's own list, so the reference must not be kept beyond the screen's life.
    const std::vector<std::shared_ptr<MailData>>& MailList() const { return _mailList; }

    // The language names the settings screen shows; an unknown or missing code reads as Korean.
    static std::string GetCurrentLanguageName();

protected:
    void OnCreate() override;

private:
    // One tab's widgets, as pointers to the screen's reference fields and not to the widgets
    // themselves. The pointers are never null, but the reference behind one may be empty, so
    // callers test `*parts.button` and not `parts.button`. They are valid only while the screen
    // exists.
    struct Tab {
        engine::Ref<engine::Node>* content;
        engine::Ref<engine::Button>* button;
        engine::Ref<engine::UiText>* label;
    };
    std::map<ESettingsTab, Tab> Tabs();

    void WireButtons();
    void HideAllTabContents();
    void UpdateTabButtonStates(ESettingsTab selected);
    void LoadSettings();
    void SaveSettings();
    // Redraws the whole settings tab from `_values`. Setting the sliders runs their handlers, so
    // this also sends the volumes to the mixer.
    void RefreshSettingsTab();
    void UpdateAudioSliders();
    void UpdateSettingsTexts();
    void UpdateCouponButtonVisibility();
    void UpdateUITexts();
    void SetupNoticeTabRedDot();
    void SetupMailTabRedDot();

    void OnBgmVolumeChanged(float value);
    void OnSfxVolumeChanged(float value);
    void OnVibrationClicked();
    void OnNotificationClicked();
    void OnLanguageClicked();
    void OnAccountLinkClicked();
    void OnCouponClicked();
    void OnInquiryClicked();
    void OpenInquiryEmail();
    void OnPurchaseRestoreClicked();
    void OnTermsOfServiceClicked();
    void OnPrivacyPolicyClicked();
    void OpenWebURL(const std::string& address);
    // Static, so it cannot touch the screen and may finish after the screen is gone.
    static engine::Task<> OpenWebPageAsync(std::string address);
    void OnCloseClicked();

    // The notice tab (settings_notice_tab.cpp).
    engine::Task<> LoadNoticeListAsync();
    void RefreshNoticeList();
    // Adds one row to the scroll view. If the template has no NoticeItemComponent,
    // SetupBasicNoticeItem fills the row's first label and button instead.
    void CreateNoticeItem(const std::shared_ptr<NoticeData>& notice);
    void SetupBasicNoticeItem(engine::Node& item, const std::shared_ptr<NoticeData>& notice);
    void CleanupNoticeItems();
    void OnNoticeItemClicked(std::shared_ptr<NoticeData> notice);
    // The mail tab (settings_mail_tab.cpp).
    engine::Task<> LoadMailListAsync();
    void RefreshMailList();
    void CreateMailItem(const std::shared_ptr<MailData>& mail);
    void SetupBasicMailItem(engine::Node& item, const std::shared_ptr<MailData>& mail);
    static int32_t CalculateExpiredDays(const MailData& mail);
    void CleanupMailItems();
    void OnMailItemClicked(std::shared_ptr<MailData> mail, std::function<void()> refresh);
    void UpdateMailListFromServerData(std::vector<MailData> mails);
    void OnReceiveAllMailClicked();
    engine::Task<> ReceiveAllMailAsync();
    void ResetReceiveAll();

    // Starts at Settings although no content is visible yet, which is why Opened has to force its
    // first switch.
    ESettingsTab _currentTab = ESettingsTab::Settings;
    // Loaded at opening, changed by the handlers and saved at closing. A change made elsewhere to
    // the store in between is not seen here.
    SettingsValues _values;
    // The label colour of unselected tabs, an opaque light grey.
    engine::Color _dimmedColor{0.7f, 0.7f, 0.7f, 1};
    // Replaced as a whole after each load. The rows' click handlers share ownership of its
    // notices, so a notice can outlive its place in the list.
    std::vector<std::shared_ptr<NoticeData>> _noticeList;
    // The rows now in the scroll view, kept so that CleanupNoticeItems can destroy them before a
    // refresh and at closing.
    std::vector<engine::Ref<engine::Node>> _noticeItemObjects;
    std::vector<std::shared_ptr<MailData>> _mailList;
    std::vector<engine::Ref<engine::Node>> _mailItemObjects;
    bool _isReceivingAllMail = false;
};

}  // namespace cb
