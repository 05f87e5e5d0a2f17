// sign-in google USER [EMAIL] | sign-in google none | sign-in apple USER: who the social sign-ins
// of the account screen sign in as. Google's chooser gives the user (or nothing: the player backs
// out); the web sign-in still goes through the server's page, which is asked to sign in that user.
#include <fmt/format.h>

#include <memory>

#include "driver/step_registry.h"
#include "engine/device/outside_world.h"
#include "engine/tasks/completion_source.h"

namespace driver {

namespace {

class ScriptedSignIn : public engine::DesktopSocialSignIn {
public:
    std::optional<engine::SignedInUser> googleUser;
    std::string appleUser;

    engine::Task<std::optional<engine::SignedInUser>> SignInAsync() override {
        engine::CompletionSource<std::optional<engine::SignedInUser>> answer;
        answer.TrySetResult(googleUser);
        return answer.GetTask();
    }
    engine::Task<std::string> OpenWebSignInAsync(std::string address) override {
        if (!appleUser.empty()) address += "&appleUser=" + appleUser;
        return DesktopSocialSignIn::OpenWebSignInAsync(std::move(address));
    }
};

ScriptedSignIn& Scripted() {
    auto* current = dynamic_cast<ScriptedSignIn*>(&engine::OutsideWorld::SignIn());
    if (current) return *current;
    auto made = std::make_unique<ScriptedSignIn>();
    ScriptedSignIn& kept = *made;
    engine::OutsideWorld::SetSignIn(std::move(made));
    return kept;
}

bool IsPlainName(const std::string& text) {
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' && c != '@')
            return false;
    return !text.empty();
}

void SignIn(Driver&, const StepArgs& args) {
    const std::string usage = "usage: sign-in google USER [EMAIL] | sign-in google none | sign-in apple USER";
    if (args.size() < 2 || !IsPlainName(args[1])) throw StepFailed(usage);
    ScriptedSignIn& signIn = Scripted();
    if (args[0] == "google") {
        if (args[1] == "none")
            signIn.googleUser.reset();
        else
            signIn.googleUser = engine::SignedInUser{args[1], args.size() > 2 ? args[2] : std::string()};
    } else if (args[0] == "apple" && args.size() == 2) {
        signIn.appleUser = args[1];
    } else {
        throw StepFailed(usage);
    }
}

const StepRegistration kSignIn("sign-in",
                               "sign-in google USER [EMAIL] | sign-in google none | sign-in apple USER", 2, 3,
                               &SignIn);

}  // namespace

}  // namespace driver
