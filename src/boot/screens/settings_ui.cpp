/*
 * Runs the settings screen from its creation to its closing: handlers are connected once, and each
 * opening reads the stored values, shows the settings tab and looks the captions up again. Between
 * opening and closing `_values` is the working copy that the click and slider handlers change and
 * the widgets are drawn from; it goes back to the device's store when the screen closes. Every tab
 * change passes through SwitchToTab, which shows one content node and starts the server load for
 * mail or notices. Widget references may be empty, so the code tests them before use.
 */
#include "boot/screens/settings_ui.h"

#include "ui/badges/red_dot_component.h"

#include "boot/screens/account_management_popup_ui.h"
#include "boot/screens/coupon_input_popup_ui.h"
#include "boot/screens/language_selection_popup_ui.h"
#include "boot/settings/boot_links.h"
#include "boot/settings/languages.h"
#include "core/managers/managers.h"
#include "core/text/localization_library.h"
#include "engine/device/address_opener.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "server/server_settings.h"
#include "server/server_stops.h"
#include "services/audio/audio_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(SettingsUI);

namespace {

constexpr std::string_view kMusicGroup = "Music";
constexpr std::string_view kSfxGroup = "SFX";
// These two colours tint the tab button's image: opaque white leaves the picture as drawn, and
// zero alpha makes it invisible.
constexpr engine::Color kSelectedTabColor{1, 1, 1, 1};
constexpr engine::Color kUnselectedTabColor{0, 0, 0, 0};

void Toast(std::string_view key) {
    ToastManager::ShowToast(UIText::Get(key), SettingsUI::kToastSeconds, ToastType::Default);
}

void SetLabel(engine::Ref<engine::UiText>& label, std::string_view key) {
    if (label) label->SetText(UIText::Get(key));
}

// Works on the icons as a pair: if either is missing, neither is touched.
void ShowOnly(engine::Ref<engine::Node>& on, engine::Ref<engine::Node>& off, bool enabled) {
    if (!on || !off) return;
    on->SetActive(enabled);
    off->SetActive(!enabled);
}

}  // namespace

// Built anew at each call from the addresses of this screen's fields, so a change to a reference
// is seen without updating a table. The map is ordered by the enum's values.
std::map<ESettingsTab, SettingsUI::Tab> SettingsUI::Tabs() {
    return {
        {ESettingsTab::Settings, {&_settingsContent, &_settingsTabButton, &_settingsTabText}},
        {ESettingsTab::Mail, {&_mailContent, &_mailTabButton, &_mailTabText}},
        {ESettingsTab::Notice, {&_noticeContent, &_noticeTabButton, &_noticeTabText}},
    };
}

// Hiding the contents here means that no tab shows before the first opening selects one.
void SettingsUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    WireButtons();
    HideAllTabContents();
    SetLabel(_mailEmptyText, "mail_empty");
    SetLabel(_noticeEmptyText, "notice_empty");
}

// Called from OnCreate and not from Opened, where the connections would be made again each time
// the screen is shown.
void SettingsUI::WireButtons() {
    for (auto& [tab, parts] : Tabs())
        if (*parts.button) {
            // `tab` refers into the map that Tabs() returned, which is gone after the loop, so the
            // handler keeps a copy of the value.
            ESettingsTab target = tab;
            (*parts.button)->onClick.Connect(this, [this, target] { SwitchToTab(target, false); });
        }
    auto wire = [this](engine::Ref<engine::Button>& button, void (SettingsUI::*handler)()) {
        if (button) button->OnClick(this, handler);
    };
    wire(_closeButton, &SettingsUI::OnCloseClicked);
    wire(_backgroundCloseButton, &SettingsUI::OnCloseClicked);
    wire(_languageButton, &SettingsUI::OnLanguageClicked);
    wire(_vibrationButton, &SettingsUI::OnVibrationClicked);
    wire(_notificationButton, &SettingsUI::OnNotificationClicked);
    wire(_couponButton, &SettingsUI::OnCouponClicked);
    wire(_inquiryButton, &SettingsUI::OnInquiryClicked);
    wire(_purchaseRestoreButton, &SettingsUI::OnPurchaseRestoreClicked);
    wire(_termsOfServiceButton, &SettingsUI::OnTermsOfServiceClicked);
    wire(_privacyPolicyButton, &SettingsUI::OnPrivacyPolicyClicked);
    wire(_accountLinkButton, &SettingsUI::OnAccountLinkClicked);
    wire(_receiveAllMailButton, &SettingsUI::OnReceiveAllMailClicked);
    // The sliders must be connected before Opened runs: UpdateAudioSliders relies on these
    // handlers to pass the stored volumes to the mixer.
    if (_bgmSlider) _bgmSlider->onValueChanged.Connect(this, &SettingsUI::OnBgmVolumeChanged);
    if (_sfxSlider) _sfxSlider->onValueChanged.Connect(this, &SettingsUI::OnSfxVolumeChanged);
}

void SettingsUI::HideAllTabContents() {
    for (auto& [tab, parts] : Tabs())
        if (*parts.content) (*parts.content)->SetActive(false);
}

// The stored values are read before the tab is shown, because switching to the settings tab draws
// the widgets from `_values`. The switch is forced: `_currentTab` may already be Settings, at the
// first opening for instance, and an unforced call would return with the content still hidden.
void SettingsUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    LoadSettings();
    SwitchToTab(ESettingsTab::Settings, true);
    UpdateUITexts();
    SetupNoticeTabRedDot();
    SetupMailTabRedDot();
}

// This is where changed settings reach the device's store. The rows of both lists are dropped too,
// since their tabs fetch the lists again when they are next opened.
void SettingsUI::Closed(const UIParams& params) {
    SaveSettings();
    CleanupNoticeItems();
    CleanupMailItems();
    ResetReceiveAll();
    UIBase::Closed(params);
}

void SettingsUI::SwitchToTab(ESettingsTab tab, bool forceSwitch) {
    // Tapping the tab that is already open does nothing, so it neither plays the sound nor sends
    // another request.
    if (tab == _currentTab && !forceSwitch) return;
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    // Set before the loads below start, so code they run already sees the new tab through
    // CurrentTab().
    _currentTab = tab;
    HideAllTabContents();
    // The map is a temporary, but `content` refers to the screen's own field that the map points
    // to, so it stays valid after this statement. `at` would throw for a tab that Tabs() does not
    // list.
    if (auto& content = *Tabs().at(tab).content) content->SetActive(true);
    UpdateTabButtonStates(tab);
    // The lists load from the server each time their tab opens; nothing is kept between switches.
    if (tab == ESettingsTab::Notice) LoadNoticeListAsync().Forget();
    // The task is started and not waited for, so the tab is visible while its list is still
    // loading.
    if (tab == ESettingsTab::Mail) LoadMailListAsync().Forget();
    if (tab == ESettingsTab::Settings) RefreshSettingsTab();
}

// Goes over all the tabs, not just the old and the new one, so the result does not depend on which
// was selected before. The image becomes invisible on unselected tabs, while their label is only
// dimmed to `_dimmedColor`.
void SettingsUI::UpdateTabButtonStates(ESettingsTab selected) {
    for (auto& [tab, parts] : Tabs()) {
        const bool isSelected = tab == selected;
        if (*parts.button)
            if (auto* image = (*parts.button)->GetNode()->GetComponent<engine::UiImage>())
                image->color = isSelected ? kSelectedTabColor : kUnselectedTabColor;
        if (*parts.label) (*parts.label)->color = isSelected ? kSelectedTabColor : _dimmedColor;
    }
}

// Without a settings store `_values` keeps what it held, and the widgets are still drawn from it.
void SettingsUI::LoadSettings() {
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings())
        _values = SettingsValues::Load(*settings);
    RefreshSettingsTab();
}

void SettingsUI::SaveSettings() {
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) _values.Save(*settings);
}

void SettingsUI::RefreshSettingsTab() {
    UpdateAudioSliders();
    UpdateSettingsTexts();
    UpdateCouponButtonVisibility();
}

// Setting a slider calls its handler, so the mixer follows the stored value.
void SettingsUI::UpdateAudioSliders() {
    if (_bgmSlider) _bgmSlider->SetValue(_values.bgmVolume);
    if (_sfxSlider) _sfxSlider->SetValue(_values.sfxVolume);
}

// Draws the language and the two switches from the current state. The toggle handlers call it
// after changing `_values`, so text and icon change together.
void SettingsUI::UpdateSettingsTexts() {
    if (_languageText) _languageText->SetText(GetCurrentLanguageName());
    SetLabel(_vibrationText, _values.vibrationEnabled ? "vibration_setting_on" : "vibration_setting_off");
    SetLabel(_notificationText,
             _values.notificationEnabled ? "notification_setting_on" : "notification_setting_off");
    ShowOnly(_vibrationOnIcon, _vibrationOffIcon, _values.vibrationEnabled);
    ShowOnly(_notificationOnIcon, _notificationOffIcon, _values.notificationEnabled);
}

void SettingsUI::UpdateCouponButtonVisibility() {
    if (!_couponButton) return;
    auto player = Managers::Find<PlayerDataManager>();
    // Hidden at level 2, shown from level 3 on, and hidden as well while there is no player data.
    _couponButton->GetNode()->SetActive(player && player->CurrentLevel >= kCouponMinimumLevel);
}

std::string SettingsUI::GetCurrentLanguageName() {
    return std::string(Languages::SettingsName(LocalizationLibrary::Instance().SelectedLocale()));
}

// Runs at every opening, so captions are looked up again each time the screen is shown.
void SettingsUI::UpdateUITexts() {
    SetLabel(_titleText, "settings");
    SetLabel(_settingsTabText, "settings_tab");
    SetLabel(_mailTabText, "mail_tab");
    SetLabel(_noticeTabText, "notice_tab");
    SetLabel(_bgmLabel, "bgm_volume");
    SetLabel(_sfxLabel, "sfx_volume");
    SetLabel(_languageLabel, "language");
    SetLabel(_couponText, "coupon");
    SetLabel(_inquiryText, "inquiry");
    SetLabel(_purchaseRestoreText, "purchase_restore");
    SetLabel(_termsOfServiceText, "terms_of_service");
    SetLabel(_privacyPolicyText, "privacy_policy");
    SetLabel(_accountLinkText, "account_link");
    SetLabel(_mailExpiredText, "mail_expired");
    SetLabel(_receiveAllMailText, "receive_all_mail");
    if (_versionText) _versionText->SetText(ServerSettings::Current().appVersion);
}

namespace {
// The tab's badge, found on it or added to it, shows the badge tree's node `id`.
engine::Ref<RedDotComponent> BindTabRedDot(const engine::Ref<engine::Button>& tabButton,
                                           std::string_view id) {
    // Without a tab button there is nothing to carry a badge, and the caller stores an empty
    // reference.
    if (!tabButton) return {};
    engine::Node* tab = tabButton->GetNode();
    engine::Ref<RedDotComponent> dot = tab->GetComponentInChildren<RedDotComponent>(true);
    // A dot found from an earlier opening is reused, so reopening the screen does not pile up
    // badges on the tab.
    if (!dot) dot = tab->AddComponent<RedDotComponent>();
    // The id is set before registering, so the manager receives a dot that already names its node.
    dot->SetNodeID(std::string(id));
    dot->RegisterToManager();
    return dot;
}
}  // namespace

// The notice tab carries the badge tree's notice node; the player state decides when it is lit.
void SettingsUI::SetupNoticeTabRedDot() {
    _noticeTabRedDot = BindTabRedDot(_noticeTabButton, kNoticeRedDotId);
}

// The mail tab carries the unread mail's node, which lights the settings button in the lobby too:
// the lobby's unread-mail check lights it, and opening a mail puts it out.
void SettingsUI::SetupMailTabRedDot() { _mailTabRedDot = BindTabRedDot(_mailTabButton, kMailRedDotId); }

// Called while the player moves the slider and also when UpdateAudioSliders sets it. The mixer
// follows at once, but the value is stored only when the screen closes.
void SettingsUI::OnBgmVolumeChanged(float value) {
    _values.bgmVolume = value;
    if (auto audio = Managers::Find<AudioManager>()) audio->SetGroupVolume(std::string(kMusicGroup), value);
}

void SettingsUI::OnSfxVolumeChanged(float value) {
    _values.sfxVolume = value;
    if (auto audio = Managers::Find<AudioManager>()) audio->SetGroupVolume(std::string(kSfxGroup), value);
}

// Flips the working copy only; the store is written by SaveSettings at closing.
void SettingsUI::OnVibrationClicked() {
    AudioUtils::PlayButtonClick();
    _values.vibrationEnabled = !_values.vibrationEnabled;
    UpdateSettingsTexts();
}

void SettingsUI::OnNotificationClicked() {
    AudioUtils::PlayButtonClick();
    _values.notificationEnabled = !_values.notificationEnabled;
    UpdateSettingsTexts();
}

void SettingsUI::OnLanguageClicked() {
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find()) ui->Show<LanguageSelectionPopupUI>();
}

void SettingsUI::OnAccountLinkClicked() {
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find()) ui->Show<AccountManagementPopupUI>();
}

void SettingsUI::OnCouponClicked() {
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find()) ui->Show<CouponInputPopupUI>();
}

void SettingsUI::OnInquiryClicked() {
    AudioUtils::PlayButtonClick();
    OpenInquiryEmail();
}

void SettingsUI::OpenInquiryEmail() {
    // The server manager is not used here beyond this test: without it the player gets a message
    // instead of the mail.
    if (!Managers::Find<ServerManager>()) {
        Toast("inquiry_mail_failed");
        return;
    }
    ServerStops::OpenInquiryEmail("");
}

void SettingsUI::OnPurchaseRestoreClicked() {
    AudioUtils::PlayButtonClick();
    auto store = Managers::Find<IAPManager>();
    // A store that exists but is not initialized counts as missing. Returning here, before the
    // loading popup is shown, matters because only the callback below hides it.
    if (!store || !store->IsInitialized()) {
        Toast("iap_error_not_initialized");
        return;
    }
    ServerLoadingPopupUI::Show(UIText::Get("iap_restore_loading"));
    // The callback captures nothing from the screen, so it can still hide the loading popup and
    // report after the settings have closed. It ignores the success flag and shows the given
    // message key for either outcome.
    store->RestorePurchases([](bool, const std::string& messageKey) {
        ServerLoadingPopupUI::Hide();
        Toast(messageKey);
    });
}

void SettingsUI::OnTermsOfServiceClicked() {
    AudioUtils::PlayButtonClick();
    OpenWebURL(BootLinks::Current().termsOfService);
}

void SettingsUI::OnPrivacyPolicyClicked() {
    AudioUtils::PlayButtonClick();
    OpenWebURL(BootLinks::Current().privacyPolicy);
}

// Returns at once; the task goes on by itself and reports a failure with a toast.
void SettingsUI::OpenWebURL(const std::string& address) { OpenWebPageAsync(address).Forget(); }

// Not bound to the screen: a handler that fails after the settings have closed still says so.
engine::Task<> SettingsUI::OpenWebPageAsync(std::string address) {
    if (!co_await engine::AddressOpener::OpenAsync(std::move(address))) Toast("url_open_failed");
}

void SettingsUI::OnCloseClicked() {
    // Both the close button and the background button end here.
    if (auto ui = UIManager::Find()) ui->Hide<SettingsUI>();
}

}  // namespace cb
