// The web pages the settings screen opens: the terms of service and the privacy policy. Read once
// from assets/server/links.json.
#pragma once
#include <string>

namespace cb {

struct BootLinks {
    std::string termsOfService;
    std::string privacyPolicy;

    static const BootLinks& Current();
};

}  // namespace cb
