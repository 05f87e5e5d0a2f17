/*
 * Draws one ranked guild and reports taps with its number. The button is wired once in Awake and
 * reads _onClick and _guildIdx at the tap, so Bind can reuse the row for another guild by
 * replacing those two values.
 */
#include "modes/guild/ui/guild_ranking_slot.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/ui/guild_icon.h"
#include "modes/guild/ui/guild_utils.h"

namespace cb {

REGISTER_COMPONENT(GuildRankingSlot);

void GuildRankingSlot::Awake() {
    GuildUtils::BindButton(_button, [this] {
        // Calls a local copy, so the function stays alive even if the click rebinds this row or
        // clears _onClick.
        if (auto click = _onClick) click(_guildIdx);
    });
}

void GuildRankingSlot::OnDestroy() {
    GuildUtils::BindButton(_button, nullptr);
    _onClick = nullptr;
}

std::string GuildRankingSlot::GetRankSprite(int32_t rank) const {
    if (rank == 1) return _rank1Sprite;
    if (rank == 2) return _rank2Sprite;
    if (rank == 3) return _rank3Sprite;
    return "";
}

void GuildRankingSlot::Bind(const GuildListEntry* entry, std::function<void(int32_t)> onClick) {
    if (!entry) {
        _onClick = nullptr;
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    _onClick = std::move(onClick);
    _guildIdx = entry->GuildIdx;
    // Medal and number exclude each other. Rank 2 shows its medal and hides the number, rank 4
    // shows "4"; a top rank whose sprite name is empty falls back to its number.
    const std::string medal = GetRankSprite(entry->Rank);
    if (_rankIconImage) {
        if (!medal.empty()) _rankIconImage->SetSprite(medal);
        _rankIconImage->GetNode()->SetActive(!medal.empty());
    }
    if (_rankText) {
        _rankText->GetNode()->SetActive(medal.empty());
        _rankText->SetText(entry->Rank >= 1 ? std::to_string(entry->Rank) : std::string());
    }
    if (_flagIcon) _flagIcon->Bind(entry->IconIndex);
    if (_nameText) _nameText->ShowLiteralText(entry->Name);
    if (_combatPowerText) _combatPowerText->SetText(GuildUtils::FormatCombatPower(entry->CombatPowerTotal));
    // Clickable only with both a callback and a positive guild number.
    if (_button) _button->SetInteractable(_onClick != nullptr && _guildIdx > 0);
}

}  // namespace cb
