// The web addresses of the settings screens: the terms of service and the privacy policy, the
// web sign-in's base address (used only when the remote configuration gives none) and the
// identifier under which the game asks for the social sign-in. Read once from
// assets/server/links.json.
#pragma once
#include <string>

namespace cb {

struct BootLinks {
    std::string termsOfService;
    std::string privacyPolicy;
    std::string signInBaseUrl;
    std::string signInClientId;

    static const BootLinks& Current();
};

}  // namespace cb
