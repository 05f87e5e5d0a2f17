// The player's face on a mode's boards, as a clear report carries it: the profile frame and icon,
// the membership's pass, the worn skins as decimal text and the hero's base attack, each 0 (or "0")
// where its manager is missing.
#pragma once
#include <cstdint>
#include <string>

namespace cb {

struct ClearProfile {
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    std::string equip_weapon = "0";
    std::string equip_body = "0";
    int64_t atk = 0;

    static ClearProfile Current();
    template <class Request>
    void CopyTo(Request& request) const {
        request.profile_border = profile_border;
        request.profile_icon = profile_icon;
        request.applied_pass_type = applied_pass_type;
        request.equip_weapon = equip_weapon;
        request.equip_body = equip_body;
        request.atk = atk;
    }
};

}  // namespace cb
