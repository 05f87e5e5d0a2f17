/*
 * Shows one ranked player as a list row and opens their details on a click. Init stores a copy of
 * the entry, writes the texts and starts the two picture loaders. The click handler later converts
 * that copy to the general ranking record. A counter raised by each Init lets the loaders tell
 * whether their entry is still the one shown.
 */
#include "meta/rankings/ui/horde_ranking_display_slot.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/rankings/ui/ranking_ui_helper.h"

namespace cb {

REGISTER_COMPONENT(HordeRankingDisplaySlot, "_topRankingImage", "_profileIconImage", "_profileFrameImage");

void HordeRankingDisplaySlot::Init(const HordeRankingItem& item) {
    _currentData = item;
    // Both loaders receive this number and set a picture only while it is the latest, so a reused
    // row isn't given an earlier entry's picture.
    const uint32_t showing = ++_showing;
    RankingUIHelper::ShowNickname(_userName.Get(), item.nick_name, item.applied_pass_type);
    // With thousands marks, as the band's "needs" line above the rows writes its points.
    if (_maxScore) _maxScore->SetText(engine::FormatValue(item.score, "N0"));
    if (_rankingText) _rankingText->SetText(std::to_string(item.rank));
    RankingUIHelper::SetTopRankingImage(_topRankingImage.Get(), _topRankingSprites, item.rank);
    LoadProfileIconAsync(showing, item.profile_icon).Forget();
    LoadProfileFrameAsync(showing, item.profile_border).Forget();
}

engine::Task<> HordeRankingDisplaySlot::LoadProfileIconAsync(uint32_t showing, int32_t iconIndex) {
    std::optional<Sprite> sprite = RankingUIHelper::ProfileIconSprite(iconIndex);
    // When no sprite is found, the image keeps what it had.
    if (sprite && _profileIconImage && showing == _showing) _profileIconImage->SetSprite(sprite->path);
    co_return;
}

engine::Task<> HordeRankingDisplaySlot::LoadProfileFrameAsync(uint32_t showing, int32_t frameIndex) {
    std::optional<Sprite> sprite = RankingUIHelper::ProfileFrameSprite(frameIndex);
    if (sprite && _profileFrameImage && showing == _showing) _profileFrameImage->SetSprite(sprite->path);
    co_return;
}

void HordeRankingDisplaySlot::OnPointerClick(engine::PointerEvent&) {
    // Before the first Init there is no entry, and a click does nothing.
    if (_currentData) RankingUIHelper::OpenUserDetailPopup(ConvertToRankingItem(*_currentData));
}

// The score is not carried over, and fields of the row not set here keep their initial values.
RankingItem HordeRankingDisplaySlot::ConvertToRankingItem(const HordeRankingItem& item) {
    RankingItem row;
    row.gamerId = item.gamerId;
    row.nick_name = item.nick_name;
    row.profile_border = item.profile_border;
    row.profile_icon = item.profile_icon;
    row.rank = item.rank;
    row.atk = item.atk;
    row.applied_pass_type = item.applied_pass_type;
    return row;
}

}  // namespace cb
