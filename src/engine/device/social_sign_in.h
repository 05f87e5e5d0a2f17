// The platform's social sign-ins, as the account screen uses them: an interactive sign-in that
// gives the signed-in user's id and e-mail (Google's), and a web sign-in page whose end comes back
// to the app as one of its links (Apple's on this kind of device).
//
// The desktop form has neither an account chooser nor a browser that can hand a link back to the
// app. It signs in as the machine's own user, and it plays the browser for the web page itself:
// it fetches the page and returns the app link that the page ends in, for the app to take as if
// the system had delivered it. Tests and the driver put in forms of their own.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/device/outside_record.h"
#include "engine/tasks/task.h"

namespace engine {

class HttpClient;

struct SignInConfig {
    std::string webClientId;
    bool useGameServices = false;
    bool requestServerAuthCode = false;
    bool requestEmail = true;
    bool requestIdToken = true;
};

struct SignedInUser {
    std::string userId;
    std::string email;  // may be empty
};

class SocialSignIn {
public:
    virtual ~SocialSignIn() = default;
    virtual void Configure(const SignInConfig& config) = 0;
    virtual void SignOut() = 0;
    // The account chooser; nothing when the player backs out or the sign-in fails.
    virtual Task<std::optional<SignedInUser>> SignInAsync() = 0;
    // Opens a web sign-in page. Where the system brings the page's end back as an app link of its
    // own, this returns "" and the link arrives that way; otherwise it returns the link.
    virtual Task<std::string> OpenWebSignInAsync(std::string address) = 0;
};

class DesktopSocialSignIn : public SocialSignIn {
public:
    static constexpr std::string_view kUserPrefix = "desktop-";

    DesktopSocialSignIn();
    ~DesktopSocialSignIn() override;

    void Configure(const SignInConfig& config) override;
    void SignOut() override;
    Task<std::optional<SignedInUser>> SignInAsync() override;
    Task<std::string> OpenWebSignInAsync(std::string address) override;

    // "desktop-" and the machine user's name (letters, digits, '-', '_' and '.' only).
    static std::string MachineUserId();
    // The app link a page's reply ends in: the target of a redirect, or "" when it sends none.
    static std::string AppLinkOf(int status, std::string_view location, std::string_view appScheme);

    const OutsideRecord& Record() const { return record_; }

private:
    static Task<std::string> FetchAppLinkAsync(std::shared_ptr<HttpClient> http, std::string address);

    std::shared_ptr<HttpClient> http_;
    bool configured_ = false;
    OutsideRecord record_{"sign_in.log"};
};

}  // namespace engine
