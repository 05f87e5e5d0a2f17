/*
 * Turns the typed keyword into one server lookup and emits the result. The button and the input's
 * submit both enter through Search, which trims the text and refuses an empty one or a second
 * search while one runs. SearchAsync then chooses the lookup by number or by name and signals when
 * it is finished.
 */
#include "modes/guild/ui/guild_search_component.h"

#include <charconv>

#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "modes/guild/ui/guild_utils.h"
#include "server/server_manager.h"

namespace cb {

REGISTER_COMPONENT(GuildSearchComponent);

namespace {
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // The + 1 makes the last character inclusive: for two spaces, "Lions" and one space, first is
    // 2 and last is 6, giving length 5.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}
}  // namespace

void GuildSearchComponent::OnEnable() {
    GuildUtils::BindButton(_searchButton, [this] { Search(); });
    if (_searchInput) {
        // Cleared before connecting, so enabling the component again doesn't make one submit
        // search twice.
        _searchInput->onSubmit.Clear();
        _searchInput->onSubmit.Connect(this, [this](const std::string&) { Search(); });
    }
}

void GuildSearchComponent::OnDisable() {
    GuildUtils::BindButton(_searchButton, nullptr);
    if (_searchInput) _searchInput->onSubmit.Clear();
}

void GuildSearchComponent::ClearInput() {
    if (_searchInput) _searchInput->SetText("");
}

std::optional<int32_t> GuildSearchComponent::ParseGuildNumber(std::string_view keyword) {
    std::string_view digits = keyword;
    // std::from_chars rejects a leading plus sign, so one is removed first: "+12" gives 12.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be consumed. "12a" stops early and "99999999999" overflows int32_t; both
    // give none, so SearchAsync looks them up as names.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

void GuildSearchComponent::Search() {
    if (_isSearching) return;
    const std::string keyword(Trim(_searchInput ? _searchInput->text : std::string()));
    if (keyword.empty()) {
        GuildUtils::Toast("guild_search_empty");
        return;
    }
    SearchAsync(keyword).Forget();
}

// Takes the keyword by value, because the coroutine can outlive the local string in Search.
engine::Task<> GuildSearchComponent::SearchAsync(std::string keyword) {
    auto server = Managers::Find<ServerManager>();
    // Ends before the flag is set and without a signal, so a listener hears nothing in this case.
    if (!server) co_return;
    _isSearching = true;
    std::optional<GuildDoc> result;
    try {
        if (std::optional<int32_t> number = ParseGuildNumber(keyword)) {
            auto reply = co_await server->GetGuildByUidAsync(*number);
            if (reply && !reply->hasError && reply->data) result = reply->data->guild;
        } else {
            auto reply = co_await server->SearchGuildAsync(keyword);
            if (reply && !reply->hasError && reply->data) result = reply->data->guild;
        }
    } catch (...) {
        // Without this reset a thrown request would leave the flag set and block every later
        // search.
        _isSearching = false;
        throw;
    }
    _isSearching = false;
    // The flag is already down here, so a listener may start a new search. A failed reply and an
    // unknown guild look alike to it: both arrive as an empty result.
    OnSearchResult.Emit(result);
}

}  // namespace cb
