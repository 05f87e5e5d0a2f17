/*
 * Settles which user an account signs in as and answers with a return link and a small HTML page
 * around it. Answer looks the account up first, then takes the first user that isn't empty: the
 * given one, the linked one, or one made from the account id. That user goes percent-encoded into
 * the link and HTML-escaped into the page.
 */
#include "localserver/sign_in_page.h"

#include <fmt/format.h>

#include "engine/values/invariant_text.h"
#include "localserver/local_accounts.h"
#include "localserver/local_database.h"

namespace cb::local {

namespace {

std::string HtmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// With several links for one account the lowest id wins; with none the result is empty, which
// Answer reads as "not linked".
std::string LinkedUser(LocalDatabase& db, std::string_view gamerId) {
    auto read =
        db.Prepare("SELECT platform_data FROM links WHERE gamer_id = ? AND platform_type = ? ORDER BY id");
    read.Bind(1, gamerId).Bind(2, SignInPage::kPlatformType);
    return read.Step() ? read.Text(0) : std::string();
}

}  // namespace

SignInPage SignInPage::Answer(LocalDatabase& db, std::string_view gamerId, std::string_view appleUser) {
    SignInPage page;
    std::string user;
    // An empty or unknown id leaves `user` empty even when `appleUser` is given, so the link
    // carries no query.
    if (!gamerId.empty() && LocalAccounts::Find(db, gamerId)) {
        user = std::string(appleUser);
        if (user.empty()) user = LinkedUser(db, gamerId);
        if (user.empty()) user = std::string(kOwnUserPrefix) + std::string(gamerId);
    }
    page.location = std::string(kReturnLink);
    if (!user.empty()) page.location += "?appleUserId=" + engine::PercentEncode(user);
    // Only this copy is escaped for the page; `location` keeps its plain form.
    const std::string link = HtmlEscape(page.location);
    page.html = fmt::format(
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in</title></head><body>"
        "<p>{}</p><p><a href=\"{}\">Back to the game</a></p></body></html>",
        user.empty() ? "This account is unknown." : "Signed in as " + HtmlEscape(user) + ".", link);
    return page;
}

}  // namespace cb::local
