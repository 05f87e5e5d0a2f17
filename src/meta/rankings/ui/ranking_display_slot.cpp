/*
 * Fills one ranking row from a RankingItem and opens that player's profile on a tap. Init keeps a
 * copy of the item, raises the _showing counter and then sets the texts, the medal and the
 * pictures. Both picture loads compare the counter they started with to the current one, so a
 * result meant for an earlier filling is dropped. The tap reads the kept copy, and a row that was
 * never filled ignores it.
 */
#include "meta/rankings/ui/ranking_display_slot.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ui/ranking_ui_helper.h"

namespace cb {

REGISTER_COMPONENT(RankingDisplaySlot, "_topRankingImage", "_profileIconImage", "_profileFrameImage");

namespace {
// The number of stage ids in one ladder: an id below 2000 is shown unchanged, and 4120 shows as
// 120.
constexpr int32_t kLadderSpan = 2000;
}

void RankingDisplaySlot::Init(const RankingItem& rankingItem) {
    _currentRankingItem = rankingItem;
    // Raised before the loads below start, since each takes the counter's value on entry as its
    // own.
    ++_showing;
    RankingUIHelper::ShowNickname(_userName.Get(), rankingItem.nick_name, rankingItem.applied_pass_type);
    LoadStageInfo(rankingItem.stage_id);
    if (_rankingText) _rankingText->SetText(std::to_string(rankingItem.rank));
    SetTopRankingImage(rankingItem.rank);
    LoadProfileIconAsync(rankingItem.profile_icon).Forget();
    LoadProfileFrameAsync(rankingItem.profile_border).Forget();
}

void RankingDisplaySlot::LoadStageInfo(int32_t stageID) {
    if (_maxClearStage) _maxClearStage->SetText(std::to_string(stageID % kLadderSpan));
}

void RankingDisplaySlot::SetTopRankingImage(int32_t rank) {
    RankingUIHelper::SetTopRankingImage(_topRankingImage.Get(), _topRankingSprites, rank);
}

engine::Task<> RankingDisplaySlot::LoadProfileIconAsync(int32_t iconIndex) {
    const uint32_t showing = _showing;
    std::optional<Sprite> sprite = RankingUIHelper::ProfileIconSprite(iconIndex);
    if (sprite && _profileIconImage && showing == _showing) _profileIconImage->SetSprite(sprite->path);
    co_return;
}

engine::Task<> RankingDisplaySlot::LoadProfileFrameAsync(int32_t frameIndex) {
    const uint32_t showing = _showing;
    std::optional<Sprite> sprite = RankingUIHelper::ProfileFrameSprite(frameIndex);
    if (sprite && _profileFrameImage && showing == _showing) _profileFrameImage->SetSprite(sprite->path);
    co_return;
}

void RankingDisplaySlot::OnPointerClick(engine::PointerEvent&) { OpenUserDetailPopup(); }

void RankingDisplaySlot::OpenUserDetailPopup() {
    if (_currentRankingItem) RankingUIHelper::OpenUserDetailPopup(*_currentRankingItem);
}

}  // namespace cb
