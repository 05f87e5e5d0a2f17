/*
 * Writes ranking data into the widgets of board rows and reward bands. A board row can carry a
 * header, a ranked player or the player's own entry, and each Init first switches to the matching
 * part before filling it. The own entry brings only the rank; name, pictures, stage, attack and
 * card count come from the local managers. A reward band stores its rank limits first, because
 * both its label and the tag on the player's band are worked out from them. That tag is set again
 * on each enable, since the own rank may arrive after the band was filled.
 */
#include "modes/ark/ui/ranking/ark_ranking_slots.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/rankings/ranking_manager.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_schedule_service.h"
#include "player/profile/player_data_manager.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(ArkRankingDisplaySlot);
REGISTER_COMPONENT(ArkRankingRewardSlot);

namespace {

// Lets a row go without some of its text widgets: a missing one is skipped and the rest are still
// filled.
void Write(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// ---- a board row ----

void ArkRankingDisplaySlot::ShowPart(bool header) {
    if (_rankingInfo) _rankingInfo->SetActive(!header);
    if (_headerInfo) _headerInfo->SetActive(header);
}

void ArkRankingDisplaySlot::Init(const ArkRankingHeaderInfo& header) {
    ShowPart(true);
    // An open band leaves the part after the dash empty: a start of 101 with an end of 0 reads
    // "101-".
    const std::string end = header.endRanking != 0 ? std::to_string(header.endRanking) : std::string();
    Write(_headerRankingText,
          engine::Compose("{0} {1}-{2}", UIText::Get("ranking_board_button"), header.startRanking, end));
    Write(_headerStageClearCondition,
          engine::Compose("{0} {1}", UIText::Get("ark_ranking_stage_clear_condition"),
                          header.stageClearCondition));
}

void ArkRankingDisplaySlot::Init(const ArkRankingItem& item) {
    ShowPart(false);
    RankingUIHelper::ShowNickname(_userName.Get(), item.nick_name, item.applied_pass_type);
    LoadStageInfo(item.stage_id);
    Write(_rankingText, std::to_string(item.rank));
    SetTopRankingImage(item.rank);
    // The two picture loads are started and not awaited, so the texts below do not depend on them.
    LoadProfileIconAsync(item.profile_icon).Forget();
    LoadProfileFrameAsync(item.profile_border).Forget();
    Write(_arkAttackText, std::to_string(item.atk));
    Write(_cardCountText, std::to_string(item.card_count));
    SetLastClearTimeFromInfo(item.updatedAt);
}

void ArkRankingDisplaySlot::Init(const ArkMyRankingItem& mine) {
    ShowPart(false);
    auto profile = Managers::Find<PlayerDataManager>();
    auto membership = Managers::Find<MembershipManager>();
    // Without the profile or membership manager the row still appears, with an empty name and pass
    // type 0.
    RankingUIHelper::ShowNickname(_userName.Get(), profile ? profile->UserNickname : std::string(),
                                  membership ? membership->GetAppliedPassType() : 0);
    Write(_rankingText, std::to_string(mine.rank));
    SetTopRankingImage(mine.rank);
    if (profile) {
        LoadProfileIconAsync(profile->EquippedIconIndex).Forget();
        LoadProfileFrameAsync(profile->EquippedFrameIndex).Forget();
    }
    auto ark = Managers::Find<ArkManager>();
    LoadStageInfo(ark ? ark->GetLastClearStage() : 0);
    // Goes through Compose because the value is floating-point, and std::to_string would print it
    // with six decimals.
    Write(_arkAttackText, engine::Compose("{0}", ark ? ark->GetArkBaseAttackPower() : 0.0f));
    Write(_cardCountText, std::to_string(ark ? ark->GetOwnedCardCount() : 0));
    // The own entry has no clear time, so the text is emptied rather than left with whatever it
    // held.
    Write(_lastStageClearTime, "");
}

void ArkRankingDisplaySlot::LoadStageInfo(int32_t stageID) {
    // Stage ids count up from the start index, so 6012 shows as 12. The fallback id 0 of the own
    // row shows as 0.
    Write(_maxClearStage, std::to_string(stageID % ARK_STAGE_START_INDEX));
}

// Set once as the row is filled; a clear time that does not read leaves the text empty.
void ArkRankingDisplaySlot::SetLastClearTimeFromInfo(const std::string& updatedAt) {
    std::optional<engine::DateTime> when = ParseArkSeasonInstant(updatedAt);
    if (!when) {
        Write(_lastStageClearTime, "");
        return;
    }
    // Must be stored before UpdateTimeText, which measures the elapsed time from it.
    _createTime = *when;
    UpdateTimeText();
}

void ArkRankingDisplaySlot::UpdateTimeText() {
    auto clock = Managers::Find<ServerTimeManager>();
    const engine::DateTime now = clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow();
    // The cast drops the fraction of a second, so 59.9 seconds count as 59 and do not yet read as
    // a minute.
    const engine::TimeSpan elapsed =
        engine::TimeSpan::FromSeconds(static_cast<int64_t>((now - _createTime).TotalSeconds()));
    Write(_lastStageClearTime, FormatCountdown(elapsed) + " " + UIText::Get("goldendozedove_announce_time"));
}

std::string ArkRankingDisplaySlot::FormatCountdown(engine::TimeSpan span) {
    // The order of the tests matters, as Hours(), Minutes() and Seconds() give only what is left
    // beside the larger units. 93,600 seconds (a day and two hours) read as 1 day, 3,725 seconds
    // as 1 hour, and an empty span as 0 seconds.
    const auto days = static_cast<int64_t>(span.TotalDays());
    if (days >= 1) return std::to_string(days) + UIText::Get("time_unit_day");
    if (span.Hours() >= 1) return std::to_string(span.Hours()) + UIText::Get("time_unit_hour");
    if (span.Minutes() >= 1) return std::to_string(span.Minutes()) + UIText::Get("time_unit_minute");
    return std::to_string(span.Seconds()) + UIText::Get("time_unit_second");
}

// ---- a reward band ----

void ArkRankingRewardSlot::Init(const ArkRankingDataSO& row, int32_t maxRank) {
    // Both limits are set before the calls below, which read them. maxRank is the first rank past
    // the band, or 0 for an open one.
    _minRank = row.rank;
    _maxRank = maxRank;
    SetTopRankingImage();
    SetupFrameRewardAsync(row.rewardFrameId).Forget();
    // The rank1Count to rank4Count columns are used as the amounts of the matching currencies, not
    // as ranks.
    const std::pair<ECurrencyType, int32_t> pairs[] = {{row.currency1Type, row.rank1Count},
                                                       {row.currency2Type, row.rank2Count},
                                                       {row.currency3Type, row.rank3Count},
                                                       {row.currency4Type, row.rank4Count}};
    for (size_t i = 0; i < std::size(pairs) && i < _rewardItemList.size(); ++i) {
        ItemDisplayComponent* cell = _rewardItemList[i].Get();
        if (!cell) continue;
        const auto [type, amount] = pairs[i];
        // An amount below 1 hides its cell, so a band with two prizes shows no blank ones.
        cell->GetNode()->SetActive(amount >= 1);
        if (amount >= 1) cell->SetupItem(type, amount);
    }
    // An inactive slot can skip this, as OnEnable sets the tag when the slot appears.
    if (GetNode()->ActiveInHierarchy()) SetMyRankingTag();
}

void ArkRankingRewardSlot::SetTopRankingImage() {
    if (!_rankingImage) return;
    // A medal needs a first rank of 1 to 3 and a sprite for it: with only one sprite set, rank 2
    // falls back to text.
    const bool medal =
        _minRank >= 1 && _minRank <= 3 && static_cast<int32_t>(_rankingSprites.size()) >= _minRank;
    _rankingImage->GetNode()->SetActive(medal);
    if (_rankingText) _rankingText->GetNode()->SetActive(!medal);
    if (medal) {
        _rankingImage->SetSprite(_rankingSprites[static_cast<size_t>(_minRank - 1)]);
        return;
    }
    if (!_rankingText) return;
    // The stored upper rank lies outside the band, hence the minus one: 4 and 11 read "4-10", 4
    // and 5 read "4", and 11 with 0 reads "11-".
    if (_maxRank == 0)
        _rankingText->SetText(engine::Compose("{0}-", _minRank));
    else if (_maxRank - _minRank == 1)
        _rankingText->SetText(engine::Compose("{0}", _minRank));
    else
        _rankingText->SetText(engine::Compose("{0}-{1}", _minRank, _maxRank - 1));
}

engine::Task<> ArkRankingRewardSlot::SetupFrameRewardAsync(int32_t frameId) {
    if (!_rankRewardProfileImage) co_return;
    // A frame the profile tables do not draw is left out rather than shown blank.
    std::optional<Sprite> sprite = frameId != 0 ? RankingUIHelper::ProfileFrameSprite(frameId) : std::nullopt;
    _rankRewardProfileImage->GetNode()->SetActive(sprite.has_value());
    if (sprite) _rankRewardProfileImage->SetSprite(sprite->path);
}

void ArkRankingRewardSlot::OnEnable() { SetMyRankingTag(); }

void ArkRankingRewardSlot::SetMyRankingTag() {
    if (!_myRankingTag) return;
    auto rankings = Managers::Find<RankingManager>();
    // -1 stands for no known rank and lies below any band that starts at 1 or later, so no such
    // band is tagged.
    const int32_t mine =
        rankings && rankings->GetArkMyRankingItem() ? rankings->GetArkMyRankingItem()->rank : -1;
    // Uses the same limits as the label: in a band of 4 and 11, rank 10 gets the tag and rank 11
    // belongs to the next band.
    _myRankingTag->SetActive(rankings && mine >= _minRank && (_maxRank == 0 || mine < _maxRank));
}

}  // namespace cb
