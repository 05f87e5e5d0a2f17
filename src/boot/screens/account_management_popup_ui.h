// The account screen: the two platform logins that can be bound to the game account (Apple and
// Google), each shown as linked (with its address and a check mark) or not, and the way to the
// account deletion. A login that is not linked is linked to this account, after a comparison when
// it already belongs to another account with progress; a linked login moves this device to the
// account it reaches. The game server makes every change; the screen holds only the list it shows.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/account/apple_sign_in_wait.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "server/services/account_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class ServerManager;
class UIManager;
struct AppleLoginEventData;

class AccountManagementPopupUI : public UIBase {
public:
    static constexpr std::string_view kApplePlatform = "IOS";
    static constexpr std::string_view kGooglePlatform = "AOS";
    static constexpr float kToastSeconds = 0.1f;
    static constexpr int kGoogleSignOutSettleMs = 100;

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Node> _appleAccountPanel;
    engine::Ref<engine::Button> _appleAccountButton;
    engine::Ref<engine::UiText> _appleAccountTitleText;
    engine::Ref<engine::UiText> _appleAccountEmailText;
    engine::Ref<engine::UiText> _appleNotLinkedText;
    engine::Ref<engine::Node> _appleCheckMark;
    engine::Ref<engine::Button> _googleAccountButton;
    engine::Ref<engine::UiText> _googleAccountTitleText;
    engine::Ref<engine::UiText> _googleAccountEmailText;
    engine::Ref<engine::UiText> _googleNotLinkedText;
    engine::Ref<engine::Node> _googleCheckMark;
    engine::Ref<engine::Button> _fsmrkaAccountButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    float _animationDuration = 0.3f;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _appleAccountPanel, _appleAccountButton,
           _appleAccountTitleText, _appleAccountEmailText, _appleNotLinkedText, _appleCheckMark,
           _googleAccountButton, _googleAccountTitleText, _googleAccountEmailText, _googleNotLinkedText,
           _googleCheckMark, _fsmrkaAccountButton, _closeButton, _backgroundButton, _animationDuration)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void LoadAccountLinkData();
    // Takes the list of linked logins to show and draws both panels.
    void ShowLinkedLogins(std::optional<std::vector<LinkAccountData>> links);
    void RefreshUI();
    void UpdateAccountTexts() { RefreshUI(); }
    void UpdateAppleAccountUI();
    void UpdateGoogleAccountUI();
    // The first active login of that platform type (exact, case-sensitive), or none.
    const LinkAccountData* GetLinkedAccount(std::string_view platformType) const;
    const std::optional<std::vector<LinkAccountData>>& CurrentLinkAccounts() const {
        return _currentLinkAccounts;
    }

    void OnAppleAccountClicked();
    void OnGoogleAccountClicked();
    void OnDeleteAccountClicked();
    void OnCloseClicked();

    engine::Task<> LinkAppleAccountAsync();
    engine::Task<> LinkGoogleAccountAsync();
    engine::Task<> SwitchToAppleAccountAsync();
    engine::Task<> SwitchToGoogleAccountAsync();
    static engine::Task<> SwitchAccount(std::string platformType, std::string platformData);
    static engine::Task<> SwitchToLinkedAccountAsync();
    static void ShowLinkAccountRewards(const std::vector<RewardItem>& items);

    // The entry of a key, or the fallback when the entry is empty or the key itself.
    static std::string GetLocalizedTextOrDefault(std::string_view key, std::string_view fallback);
    // Puts up the waiting popup, or changes the message of one already up; true when this call
    // put it up (and so may take it down).
    static bool TryShowServerLoadingPopup(std::string_view key, std::string_view fallback);
    static void HideServerLoadingPopup(bool openedHere);

    engine::Task<std::string> GetAppleUserIdAsync();
    engine::Task<std::pair<std::string, std::string>> GetGoogleUserDataAsync();
    engine::Task<std::string> GetGoogleUserIdAsync();
    void OnAppleLoginDeepLink(const AppleLoginEventData& data);

protected:
    void OnCreate() override;

private:
    // What differs between the two logins' flows.
    struct Platform;
    static const Platform& Apple();
    static const Platform& Google();

    void OnDestroy() override;
    static engine::Task<> LoadAccountLinkDataAsync(engine::Ref<AccountManagementPopupUI> self);
    void UpdatePanel(const Platform& platform);
    engine::Task<> LinkAccountAsync(Platform platform);
    engine::Task<> SwitchToPlatformAccountAsync(Platform platform);
    engine::Task<std::pair<std::string, std::string>> SignInAsync(Platform platform);
    // The platform's sign-in behind the waiting popup: the user's id and e-mail, empty when it
    // failed.
    engine::Task<std::pair<std::string, std::string>> SignInBehindLoadingAsync(Platform platform,
                                                                               std::string loadingFallback);
    engine::Task<bool> KeepsGuestProgressAsync(std::string type, std::string userId,
                                               PlatformAccountData found);
    static engine::Task<> FinishLinkAsync(engine::Ref<AccountManagementPopupUI> self, Platform platform,
                                          LinkAccountResponseData data);
    void StopWaitingForSignIn();

    std::optional<std::vector<LinkAccountData>> _currentLinkAccounts;
    bool _isGoogleInitialized = false;
    AppleSignInWait _appleSignIn;
    engine::Ref<ServerManager> _serverManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<engine::Sequence> _showSequence;
};

}  // namespace cb
