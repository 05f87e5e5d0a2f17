// Store product identifiers that code names directly.
#pragma once
#include <array>
#include <string_view>

namespace cb {

// Holds store identifiers as compile-time text, so that code compares and passes the same spelling
// everywhere it uses these names.
struct CBConstants {
    static constexpr std::string_view DISCOUNT_VVIP_SALE = "cb_membership_vvip_sale";
    static constexpr std::string_view LIMITED_PACK_1 = "cb_limited_pack_1";
    static constexpr std::string_view LIMITED_PACK_2 = "cb_limited_pack_2";
    static constexpr std::string_view NEWBIE_TRAINING_IAP_TYPE_ID = "cb_newbietraining";
    // The array's size is part of its type: a fourth identifier needs the 3 changed too.
    static constexpr std::array<std::string_view, 3> NEWBIE_PACKAGE_PIDS = {
        "cb_package_new_1", "cb_package_new_2", "cb_package_new_3"};
    // The next identifier differs by one character, "luckyroll_2" against "luckyroll2_2", so take
    // care when copying.
    static constexpr std::string_view LUCKYROLL_PREMIUM_PID_1 = "cb_pass_luckyroll_2";
    static constexpr std::string_view LUCKYROLL_2_PREMIUM_PID = "cb_pass_luckyroll2_2";
    static constexpr std::string_view BURGER_PYRAMID_PASS_PREMIUM_PID = "cb_pass_burgerpyramid_1";
    static constexpr std::string_view ARK_MODULE_PACKAGE_PID = "cb_module_ark_1";
};

}  // namespace cb
