// Small routines that every guild screen shares, so that numbers, times, flags and member order
// look the same everywhere and guild buttons behave alike.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/assets/sprite.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "meta/relics/relic_types.h"
#include "modes/guild/guild_models.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace engine {
class Button;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class UIManager;
struct GuildClaimGiftResponse;

class GuildUtils {
public:
    static constexpr float kToastDuration = 0.1f;

    // Replaces every click listener of the button with the action, so binding twice never calls twice.
    static void BindButton(const engine::Ref<engine::Button>& button, std::function<void()> action);
    static std::string FormatCombatPower(int64_t value);
    // "n minutes/hours/days ago" from a UTC time to the server clock; days stop at `maxDays` above 0.
    static std::string FormatRelativeTimeFromUtc(engine::DateTime utc, int32_t maxDays);
    static std::optional<Sprite> ResolveFlagSprite(int32_t iconIndex);
    static void BindFlag(int32_t iconIndex, const engine::Ref<engine::UiImage>& image);
    static ERelicGrade ResolveRelicGrade(int32_t value);
    static std::string GetRelicGradeLocKey(ERelicGrade grade);
    static int RankOrder(EGuildMemberRank rank);
    // Negative when `a` comes first: active before inactive, then by rank, then contribution.
    static int CompareMembers(const GuildMember& a, const GuildMember& b);
    static void CopyGuildUidToClipboard(int32_t guildIdx);
    static void ReturnToMainLobby();
    // Runs the action unless one with the same key still runs; the action's errors are dropped.
    static void RunGuardedAsync(const void* lockKey, std::function<engine::Task<>()> action);
    static bool IsGuardRunning(const void* lockKey);
    static std::string FormatChatSystemText(const GuildChatMessage* chat);
    static void BindLevelExp(const Guild* guild, const engine::Ref<engine::UiText>& levelText,
                             const engine::Ref<engine::UiText>& expText,
                             const engine::Ref<engine::Slider>& expBar);
    // The fixed line under rewards that a guild claim has already granted, as it stands.
    // Shows rewards already granted under the localized title; nothing for no rewards.
    static void ShowGrantedRewards(const engine::OrderedMap<ECurrencyType, int32_t>& rewards,
                                   std::string_view titleKey);
    // Another player's profile from what a guild row knows of him; the detail's 32-bit power holds a
    // larger one as the largest it can, never wrapped.
    static void OpenProfileDetail(std::string gamerId, std::string nickName, int32_t profileBorder,
                                  int32_t profileIcon, int32_t level, int64_t combatPower);
    // The text without the white space around it.
    static std::string TrimWhitespace(std::string_view text);
    // A localized toast of the guild screens' kind.
    static void Toast(std::string_view key);
    // A refused gift claim's text, when it has one.
    static void ShowGiftClaimErrorToast(const ServerReply<GuildClaimGiftResponse>& reply);
    // The claimed share in the reward popup, then the box in full once it is closed; the box at once
    // when nothing was claimed, or the share is in no currency the game knows.
    static void ShowGiftClaimRewardThenDetail(UIManager* uiManager, const GuildClaimGiftResponse* data,
                                              const GuildGiftBox& box);
    // The currency of the share a claim reply shows in the reward popup; None when it shows none.
    static ECurrencyType ClaimedShareCurrency(const GuildClaimGiftResponse* data);
    template <class T>
    static void ShowErrorToast(const ServerReply<T>& reply) {
        Toast(GuildErrorMessage::Resolve(reply));
    }

    // Awaits the work with the server loading popup up (its own text when `message` is empty), and
    // takes the popup down however the work ends.
    template <class T>
    static engine::Task<T> WithLoadingPopup(engine::Task<T> work, std::string message = {}) {
        ServerLoadingPopupUI::Show(message);
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(work);
                ServerLoadingPopupUI::Hide();
            } else {
                T result = co_await std::move(work);
                ServerLoadingPopupUI::Hide();
                co_return result;
            }
        } catch (...) {
            ServerLoadingPopupUI::Hide();
            throw;
        }
    }

private:
    static engine::Task<> RunGuardedCoreAsync(uintptr_t lockKey, std::function<engine::Task<>()> action);
};

}  // namespace cb
