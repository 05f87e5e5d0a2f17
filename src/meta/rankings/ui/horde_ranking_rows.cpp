/*
 * Converts ranking records into the shapes the horde popup's widgets take, and wires its tab
 * indicator and daily score button. The functions keep no state of their own; the player's details
 * are read from the managers at the time of the call.
 */
#include "meta/rankings/ui/horde_ranking_rows.h"

#include "battle/damage/damage_calculation_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/values/numeric.h"
#include "player/profile/player_data_manager.h"
#include "ui/framework/screen_registry.h"

namespace cb::HordeRankingRows {
namespace {

constexpr const char* kUnknown = "Unknown";
constexpr const char* kPlayer = "Player";
constexpr int32_t kDefaultPicture = 1;  // the icon and frame without a profile
constexpr int32_t kOwnGroup = 1;
constexpr int32_t kOwnPassType = 0;
constexpr float kIndicatorSeconds = 0.2f;
constexpr const char* kDailyScores = "DailyScoreTooltip";

}  // namespace

RankingItem PodiumItem(const HordeRankingItem& item) {
    RankingItem row;
    // An empty id or name is replaced, so the podium seat does not get a blank one.
    row.gamerId = item.gamerId.empty() ? kUnknown : item.gamerId;
    row.nick_name = item.nick_name.empty() ? kUnknown : item.nick_name;
    row.profile_border = item.profile_border;
    row.profile_icon = item.profile_icon;
    row.applied_pass_type = item.applied_pass_type;
    row.equip_weapon = item.equip_weapon;
    row.equip_body = item.equip_body;
    row.atk = item.atk;
    row.rank = item.rank;
    row.like = item.like;
    row.ranking_group = item.ranking_group;
    return row;
}

// The caller supplies only rank and score; the rest is filled from the local player. Each manager
// may be absent, and then the fallback name, the default pictures or an attack of 0 are used.
HordeRankingItem OwnEntry(int32_t rank, int32_t score) {
    HordeRankingItem mine;
    mine.rank = rank;
    mine.score = score;
    auto player = Managers::Find<PlayerDataManager>();
    mine.gamerId = player && !player->UserID.empty() ? player->UserID : kUnknown;
    mine.nick_name = player && !player->UserNickname.empty() ? player->UserNickname : kPlayer;
    mine.profile_icon = player ? player->EquippedIconIndex : kDefaultPicture;
    mine.profile_border = player ? player->EquippedFrameIndex : kDefaultPicture;
    auto damage = Managers::Find<DamageCalculationManager>();
    // The attack power is rounded to the nearest whole number, not cut off.
    mine.atk = damage ? engine::RoundToInt(damage->BaseAttackPower()) : 0;
    mine.applied_pass_type = kOwnPassType;
    mine.ranking_group = kOwnGroup;
    return mine;
}

void SlideTabIndicator(engine::Node* indicator, bool rankingTab) {
    if (!indicator) return;
    // Only the x scale changes, to 1 for the ranking tab and -1 for the other, which mirrors the
    // image; y is read first so that it keeps its value.
    const engine::Vec2 scale = indicator->LocalScale();
    // Unscaled time lets the slide run even while the game's time is slowed or paused.
    engine::Tweens::ScaleTo(indicator, {rankingTab ? 1.f : -1.f, scale.y}, kIndicatorSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->SetUnscaled();
}

void BindDailyScores(engine::Button* button, const engine::Object* owner, std::vector<HordeDailyScore> days) {
    // Earlier handlers go first, so binding again replaces the old days instead of opening the
    // tooltip twice. The button must not be null here; the caller checks it.
    button->onClick.Clear();
    // The handler owns its list of days, so the caller's vector may go away. Each click passes on
    // a copy, which leaves the days in place for the next one.
    button->onClick.Connect(owner, [days = std::move(days)] {
        if (!days.empty()) ScreenRegistry::ShowByName(kDailyScores, UIParams{days});
    });
}

}  // namespace cb::HordeRankingRows
