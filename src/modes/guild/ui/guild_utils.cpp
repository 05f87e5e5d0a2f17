/*
 * Turns guild data into text, sprites and popups, and keeps an asynchronous guild action from
 * starting twice. The one thing shared between calls is the set of keys of running actions, which
 * RunGuardedAsync fills, RunGuardedCoreAsync empties and IsGuardRunning reads. Managers are looked
 * up at each call, and where one is missing the function falls back to a plainer result or does
 * nothing. Toast is the common end of the notice and claim error paths.
 */
#include "modes/guild/ui/guild_utils.h"

#include <algorithm>
#include <set>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/guild/guild_manager.h"
#include "server/services/ranking_records.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {
namespace {

// Keys of the guarded actions now running. They are compared as addresses and never dereferenced,
// so a key need only be unique and stay the same while its action runs.
std::set<const void*>& InFlightKeys() {
    static std::set<const void*> keys;
    return keys;
}

struct PowerSuffix {
    int64_t above;
    float divisor;
    const char* letter;
};
// Largest first: the first bound the value passes picks the suffix.
constexpr PowerSuffix kPowerSuffixes[] = {
    {999'999'999'999'999, 1e15f, "Q"},
    {999'999'999'999, 1e12f, "T"},
    {999'999'999, 1e9f, "B"},
    {999'999, 1e6f, "M"},
    {9'999, 1e3f, "K"},
};

constexpr int64_t kMinutesPerHour = 60, kHoursPerDay = 24;

}  // namespace

// Clears the listeners before connecting, so a null action leaves the button bound to nothing,
// which is how a screen unbinds it.
void GuildUtils::BindButton(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->onClick.Clear();
    if (action) button->onClick.Connect(button.Get(), std::move(action));
}

// Prints one decimal with the first suffix that fits: 12,345 passes only the bound of 9,999, is
// divided by 1,000 and reads 12.3K. Values up to 9,999, zero and negatives included, pass no bound
// and are printed whole with digit grouping.
std::string GuildUtils::FormatCombatPower(int64_t value) {
    for (const PowerSuffix& suffix : kPowerSuffixes)
        if (value > suffix.above)
            return engine::Compose("{0:F1}{1}", static_cast<float>(value) / suffix.divisor, suffix.letter);
    return engine::Compose("{0:N0}", value);
}

// Picks the largest whole unit and rounds down: 59 minutes stay minutes, 60 to 1,439 become 1 to
// 23 hours, and 1,440 become 1 day. With maxDays 30, an age of 45 days is shown as 30.
std::string GuildUtils::FormatRelativeTimeFromUtc(engine::DateTime utc, int32_t maxDays) {
    if (utc.Ticks() == 0) return "";
    engine::TimeSpan elapsed = ServerTimeManager::NowOrSystemTime() - utc;
    // A time ahead of the server clock gives a negative span; it is held at zero and reads as 0
    // minutes.
    const int64_t minutes = std::max<int64_t>(0, elapsed.Ticks() / engine::TimeSpan::kTicksPerMinute);
    std::string key;
    int64_t shown = 0;
    if (minutes < kMinutesPerHour) {
        key = "clan_time_ago_minutes";
        shown = minutes;
    } else if (minutes < kMinutesPerHour * kHoursPerDay) {
        key = "clan_time_ago_hours";
        shown = minutes / kMinutesPerHour;
    } else {
        key = "time_ago_days";
        shown = minutes / (kMinutesPerHour * kHoursPerDay);
        if (maxDays > 0 && shown > maxDays) shown = maxDays;
    }
    return UIText::Format(key, {std::to_string(shown)});
}

std::optional<Sprite> GuildUtils::ResolveFlagSprite(int32_t iconIndex) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild || !guild->FlagCatalog()) return std::nullopt;
    return guild->FlagCatalog()->GetSprite(iconIndex);
}

void GuildUtils::BindFlag(int32_t iconIndex, const engine::Ref<engine::UiImage>& image) {
    if (!image) return;
    std::optional<Sprite> sprite = ResolveFlagSprite(iconIndex);
    // Without a sprite the path is emptied and the image switched off, so a reused row does not
    // keep the flag it showed before.
    image->SetSprite(sprite ? sprite->path : std::string());
    image->SetEnabled(sprite.has_value());
}

// A cast accepts values that name no grade; those become Epic, which GetRelicGradeLocKey turns
// into grade_4.
ERelicGrade GuildUtils::ResolveRelicGrade(int32_t value) {
    auto grade = static_cast<ERelicGrade>(value);
    return engine::IsDefined(grade) ? grade : ERelicGrade::Epic;
}

std::string GuildUtils::GetRelicGradeLocKey(ERelicGrade grade) {
    if (grade == ERelicGrade::Mythic) return "grade_6";
    if (grade == ERelicGrade::Legendary) return "grade_5";
    return "grade_4";
}

int GuildUtils::RankOrder(EGuildMemberRank rank) {
    if (rank == EGuildMemberRank::LEADER) return 0;
    if (rank == EGuildMemberRank::SUB_LEADER) return 1;
    return 2;
}

// Each test decides only when the ones before it tie, so an inactive leader still comes after an
// active ordinary member. Contributions are compared rather than subtracted, so a large difference
// cannot overflow the result.
int GuildUtils::CompareMembers(const GuildMember& a, const GuildMember& b) {
    if (a.IsActive != b.IsActive) return a.IsActive ? -1 : 1;
    if (int order = RankOrder(a.Rank) - RankOrder(b.Rank); order != 0) return order;
    if (a.TotalContribution != b.TotalContribution) return a.TotalContribution > b.TotalContribution ? -1 : 1;
    return 0;
}

void GuildUtils::CopyGuildUidToClipboard(int32_t guildIdx) {
    if (guildIdx <= 0) return;
    if (engine::TextInput::copyToClipboard) engine::TextInput::copyToClipboard(std::to_string(guildIdx));
    Toast("guild_uid_copied");
}

void GuildUtils::ReturnToMainLobby() {
    auto ui = UIManager::Find();
    if (!ui) return;
    ui->Show<LobbyMainUI>();
    if (BottomTabHUD* tabs = ui->IsOpened<BottomTabHUD>()) tabs->ResetToLobbyTab();
}

// Takes the key before the action starts, so a second tap during the first run finds it in the set
// and returns. A null key means no guard: such actions may overlap. The task is let go here, so
// the caller learns neither its end nor its failure.
void GuildUtils::RunGuardedAsync(const void* lockKey, std::function<engine::Task<>()> action) {
    if (!action) return;
    if (lockKey && !InFlightKeys().insert(lockKey).second) return;
    RunGuardedCoreAsync(reinterpret_cast<uintptr_t>(lockKey), std::move(action)).Forget();
}

bool GuildUtils::IsGuardRunning(const void* lockKey) { return InFlightKeys().contains(lockKey); }

// Takes the action by value, so the coroutine's frame keeps it and its captures alive while it is
// suspended. The catch lets an action that throws a standard exception still reach the erase
// below; otherwise its key would stay and block every later run.
engine::Task<> GuildUtils::RunGuardedCoreAsync(uintptr_t lockKey, std::function<engine::Task<>()> action) {
    try {
        co_await action();
    } catch (const std::exception& e) {
        engine::Log::Info("GuildUtils: a guarded action failed: {}", e.what());
    }
    if (lockKey) InFlightKeys().erase(reinterpret_cast<const void*>(lockKey));
}

// The message of a system line is a localization key. When no text comes back for it the message
// itself is returned; otherwise the sender's and then the target's name are passed as arguments.
std::string GuildUtils::FormatChatSystemText(const GuildChatMessage* chat) {
    if (!chat || chat->Message.empty()) return "";
    std::string text = LocalizationManager::GetLocalizedText(chat->Message);
    if (text.empty()) return chat->Message;
    return UIText::FormatText(text, {chat->SenderNickName, chat->TargetNickName});
}

void GuildUtils::BindLevelExp(const Guild* guild, const engine::Ref<engine::UiText>& levelText,
                              const engine::Ref<engine::UiText>& expText,
                              const engine::Ref<engine::Slider>& expBar) {
    if (!guild) {
        if (levelText) levelText->SetText("");
        if (expText) expText->SetText("");
        if (expBar) {
            expBar->minValue = 0;
            expBar->maxValue = 1;
            expBar->SetValue(0);
        }
        return;
    }
    if (levelText) levelText->SetText(engine::Compose("Lv.{0}", guild->Level));
    int32_t required = 0;
    if (auto manager = Managers::Find<GuildManager>(); manager && manager->LevelTable())
        required = manager->LevelTable()->GetRequiredExp(guild->Level);
    if (expBar) {
        expBar->minValue = 0;
        // With 1,500 gathered of 1,000 needed the bar stops at full, while the text still shows
        // 1,500 / 1,000. An unknown requirement gets a range of 0 to 1, so the bar never has zero
        // length.
        expBar->maxValue = required > 0 ? float(required) : 1;
        expBar->SetValue(required > 0 ? std::min(float(guild->TotalContribution), float(required)) : 0);
    }
    if (expText)
        expText->SetText(
            required > 0 ? engine::Compose("<sprite name=icon_guild_exp> {0:N0} / {1:N0}",
                                           guild->TotalContribution, required)
                         : engine::Compose("<sprite name=icon_guild_exp> {0:N0}", guild->TotalContribution));
}

void GuildUtils::ShowGrantedRewards(const engine::OrderedMap<ECurrencyType, int32_t>& rewards,
                                    std::string_view titleKey) {
    if (rewards.empty()) return;
    auto ui = UIManager::Find();
    if (!ui) return;
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(rewards, LocalizationManager::GetLocalizedText(titleKey),
                                         RewardClaimPopupUI::DefaultDescription(), nullptr);
}

void GuildUtils::ShowGiftClaimErrorToast(const ServerReply<GuildClaimGiftResponse>& reply) {
    const std::string key = GuildErrorMessage::Resolve(reply);
    if (!key.empty()) Toast(key);
}

void GuildUtils::ShowGiftClaimRewardThenDetail(UIManager* uiManager, const GuildClaimGiftResponse* data,
                                               const GuildGiftBox& box) {
    if (!uiManager) return;
    // A currency other than None also means that data is not null and the amount is above zero, so
    // both can be read below.
    if (const ECurrencyType currency = ClaimedShareCurrency(data); currency != ECurrencyType::None) {
        if (auto* popup = uiManager->Show<RewardClaimPopupUI>()) {
            RewardClaimPopupUI::Rewards rewards;
            rewards[currency] = data->claimedAmount;
            // The box is captured by value because the callback may run after the caller's
            // reference has gone.
            popup->ShowAlreadyClaimedRewards(
                rewards, LocalizationManager::GetLocalizedText("congratulations"), "",
                [box] { ScreenRegistry::ShowByName("GuildGiftDetailPopup", UIParams{box}); });
            return;
        }
    }
    // Reached too when the reward popup could not be shown, so the box opens in that case as well.
    ScreenRegistry::ShowByName("GuildGiftDetailPopup", UIParams{box});
}

ECurrencyType GuildUtils::ClaimedShareCurrency(const GuildClaimGiftResponse* data) {
    if (!data || data->claimedAmount <= 0) return ECurrencyType::None;
    return GuildManager::ResolveGiftRewardCurrency(data->rewardType, data->currencyKey);
}

void GuildUtils::OpenProfileDetail(std::string gamerId, std::string nickName, int32_t profileBorder,
                                   int32_t profileIcon, int32_t level, int64_t combatPower) {
    RankingItem item;
    item.gamerId = std::move(gamerId);
    item.nick_name = std::move(nickName);
    item.profile_border = profileBorder;
    item.profile_icon = profileIcon;
    item.atk = static_cast<int32_t>(std::clamp<int64_t>(combatPower, INT32_MIN, INT32_MAX));
    item.applied_pass_type = 0;
    item.user_level = level;
    RankingUIHelper::OpenUserDetailPopup(item);
}

// With two blanks before ab and one after, the first match is at 2 and the last at 3, and 3 - 2 +
// 1 keeps two characters. Once the first search succeeds the second must too, so only empty or
// blank text needs its own return.
std::string GuildUtils::TrimWhitespace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

// An empty key shows nothing, so ShowErrorToast can pass on a reply that resolves to no text
// without checking it.
void GuildUtils::Toast(std::string_view key) {
    if (key.empty()) return;
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), kToastDuration, ToastType::Default);
}

}  // namespace cb
