// Which paths of the game server carry their bodies as plain JSON and which inside the payload
// cipher (sv_crypt.h). The client and the local server both ask here, so that a path travels in
// one form on both sides, a path the local server has not built included: the server's refusal
// of an unknown path comes back in the form the client reads for it.
#pragma once
#include <array>
#include <string_view>

namespace cb {

enum class WireForm { Ciphered, Plain };

// Substring tests on the whole URL (or on the path alone), in this order: the first that holds
// decides, and a path that none names is ciphered.
inline WireForm WireFormOf(std::string_view url) {
    struct Rule {
        std::string_view part;
        WireForm form;
    };
    static constexpr std::array<Rule, 8> kRules{{
        {"/gameData/", WireForm::Plain},
        {"/ark/enter", WireForm::Plain},
        {"/ark/getRank", WireForm::Plain},
        {"/curtaincall/getRank", WireForm::Plain},
        {"/punchKing/clear", WireForm::Ciphered},
        {"/punchKing/resetLastSeasonData", WireForm::Ciphered},
        {"/punchKing/", WireForm::Plain},
        {"/guild/chat/getChatList", WireForm::Plain},
    }};
    for (const Rule& rule : kRules)
        if (url.find(rule.part) != std::string_view::npos) return rule.form;
    return WireForm::Ciphered;
}

}  // namespace cb
