/*
 * Fills one opponent card from a duel record and hands that record to the OnChallenge callback
 * when its button is pressed. Bind stores a copy before it draws, so the click handler and Data
 * work from the card's own record and find nothing before the first Bind. BindIntro runs Bind and
 * then hides the parts that only the list needs.
 */
#include "modes/vanguard/screens/vanguard_duel_opponent_slot.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/vanguard/vanguard_match.h"
#include "modes/vanguard/vanguard_tier_ladder.h"

namespace cb {

REGISTER_COMPONENT(VanguardDuelOpponentSlot, "_winPointText", "_challengeButton", "_doublePointBadge",
                   "_profileFrame");

namespace {

void SetText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void VanguardDuelOpponentSlot::Awake() {
    if (_challengeButton) _challengeButton->OnClick(this, &VanguardDuelOpponentSlot::OnChallengeClicked);
}

const VanguardDuelOpponent* VanguardDuelOpponentSlot::Data() const { return _data.get(); }

void VanguardDuelOpponentSlot::OnChallengeClicked() {
    if (_data && OnChallenge) OnChallenge(*_data);
}

void VanguardDuelOpponentSlot::Bind(const VanguardDuelOpponent& player) {
    // Copied because the caller's record may go once the call returns; the next Bind replaces it,
    // so a pointer from Data is good only until then.
    _data = std::make_shared<VanguardDuelOpponent>(player);
    // Another player's name shows as typed.
    RankingUIHelper::ShowNickname(_nameText.Get(), player.nickName, player.appliedPassType);
    const auto tier = static_cast<EVanguardTier>(player.tier);
    if (_tierBadge) _tierBadge->SetSprite(VanguardTierUtil::GetTierSprite(tier));
    SetText(_tierNameText, VanguardTierUtil::GetLocalizedDisplayName(tier));
    SetText(_attackText, std::to_string(player.attack));
    SetText(_chipCountText, std::to_string(player.chipCount));
    SetText(_medalText, engine::Compose("x{0}", player.medalCount));
    // Half the stored winPoint is shown, so 30 reads "+15".
    SetText(_winPointText, "+" + std::to_string(player.winPoint / 2));
    if (_doublePointBadge) _doublePointBadge->SetActive(true);
    if (_profileIcon)
        if (auto sprite = RankingUIHelper::ProfileIconSprite(player.profileIcon))
            _profileIcon->SetSprite(sprite->path);
    if (_profileFrame)
        if (auto sprite = RankingUIHelper::ProfileFrameSprite(player.profileFrame))
            _profileFrame->SetSprite(sprite->path);
}

void VanguardDuelOpponentSlot::BindIntro(const VanguardDuelOpponent& player) {
    // Bind has to come first: it switches the double-point badge on, and the lines below switch it
    // off again.
    Bind(player);
    if (_challengeButton) _challengeButton->GetNode()->SetActive(false);
    if (_winPointText) _winPointText->GetNode()->SetActive(false);
    if (_doublePointBadge) _doublePointBadge->SetActive(false);
}

}  // namespace cb
