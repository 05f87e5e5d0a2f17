/*
 * Fills one podium place from a member's rank entry, or hides the place when there is none. Bind
 * works in one pass without waiting: medal, pictures, nickname, then damage, with sprite and
 * colour both chosen by the entry's rank. Each widget is optional and skipped if it is not set.
 */
#include "modes/guild/raid/ui/guild_raid_top3_ranking_slot.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/guild/guild_models.h"
#include "modes/guild/ui/guild_utils.h"

namespace cb {

REGISTER_COMPONENT(GuildRaidTop3RankingSlot, "_rankIconImage", "_profileIconImage", "_profileBorderImage",
                   "_nickText", "_damageText");

// Unlike the medal, the colour has a fallback: rank 4, or 0, gets the default colour, so the
// damage text can be coloured for any rank.
engine::Color GuildRaidTop3RankingSlot::GetRankDamageColor(int32_t rank) const {
    switch (rank) {
        case 1:
            return _rank1DamageColor;
        case 2:
            return _rank2DamageColor;
        case 3:
            return _rank3DamageColor;
        default:
            return _defaultDamageColor;
    }
}

std::string GuildRaidTop3RankingSlot::GetRankSprite(int32_t rank) const {
    switch (rank) {
        case 1:
            return _rank1Sprite;
        case 2:
            return _rank2Sprite;
        case 3:
            return _rank3Sprite;
        default:
            return {};
    }
}

// The profile pictures are named by path, so they show at once; a bind that replaced this one
// meanwhile would have written its own.
void GuildRaidTop3RankingSlot::Bind(const GuildRaidMemberRank* entry) {
    // Counted before the null test, so hiding the place also changes the token.
    ++_bindToken;
    if (!entry) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    if (_rankIconImage) {
        const std::string medal = GetRankSprite(entry->Rank);
        // Switched on or off at every bind, because the place may have shown a medal for an
        // earlier entry.
        _rankIconImage->GetNode()->SetActive(!medal.empty());
        if (!medal.empty()) _rankIconImage->SetSprite(medal);
    }
    if (_profileIconImage)
        if (auto icon = RankingUIHelper::ProfileIconSprite(entry->ProfileIcon); icon && !icon->path.empty())
            _profileIconImage->SetSprite(icon->path);
    if (_profileBorderImage)
        if (auto frame = RankingUIHelper::ProfileFrameSprite(entry->ProfileBorder);
            frame && !frame->path.empty())
            _profileBorderImage->SetSprite(frame->path);
    // Another player's nickname, shown as typed.
    if (_nickText) _nickText->ShowLiteralText(entry->NickName);
    if (_damageText) {
        _damageText->SetText(GuildUtils::FormatCombatPower(entry->Damage));
        // Set together with the text at each bind, so a colour from an earlier rank does not
        // linger.
        _damageText->color = GetRankDamageColor(entry->Rank);
    }
}

}  // namespace cb
