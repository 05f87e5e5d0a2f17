/*
 * Draws one minion cell and passes its clicks on. Initialize binds the cell to a table row and an
 * optional save entry, connects the button, registers the badge and draws once. Drawing splits on
 * whether the entry is unlocked: level, stars and current rarity for an owned minion, fragment
 * progress and starting rarity for a locked one. OnDisable undoes the binding, so a reused cell
 * shows nothing new until Initialize runs again.
 */
#include "meta/minions/screens/minion_display_icon.h"

#include <fmt/format.h>

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_utility.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"

namespace cb {

REGISTER_COMPONENT(MinionDisplayIcon, "_unlockRedDot", "_fragmentCurrencyImage");

namespace {
constexpr const char* kManagementNode = "Lobby.Minion.MinionManagement";
}  // namespace

// Minion 7 gives "Lobby.Minion.MinionManagement.7", a child of the management node in the badge
// tree.
std::string MinionDisplayIcon::NodeId(int32_t minionId) {
    return fmt::format("{}.{}", kManagementNode, minionId);
}

// Gives 0 while the cell is unbound.
int32_t MinionDisplayIcon::MinionId() const { return _baseData ? _baseData->id : 0; }
bool MinionDisplayIcon::IsOwned() const { return _saveData && _saveData->isUnlocked; }

void MinionDisplayIcon::Initialize(const MinionDataSO* row, std::shared_ptr<MinionSaveData> entry,
                                   ClickHandler onClick) {
    // Drops this cell's earlier connection first; otherwise a cell bound twice would call its
    // handler twice per click.
    if (_button) _button->onClick.DisconnectOwner(this);
    _baseData = row;
    _saveData = std::move(entry);
    _onClick = std::move(onClick);
    if (_button) _button->OnClick(this, &MinionDisplayIcon::OnClicked);
    RegisterBadges();
    Draw();
}

void MinionDisplayIcon::RegisterBadges() {
    auto badges = Managers::Find<RedDotManager>();
    if (!badges || !_baseData) return;
    const std::string node = NodeId(_baseData->id);
    // The minion's node is added before its ".Unlock" child, which names it as parent. Both are
    // added even when this cell has no badge to show them.
    badges->AddNode(node, fmt::format("미니언 {}", _baseData->id), kManagementNode);
    badges->AddNode(node + ".Unlock", fmt::format("미니언 {} 해금", _baseData->id), node);
    if (!_unlockRedDot) return;
    // A cell moved to another minion must leave the old node, or the badge would go on following
    // the previous minion.
    if (!_registeredNode.empty() && _registeredNode != node)
        badges->UnregisterComponent(_registeredNode, _unlockRedDot.Get());
    badges->RegisterComponent(node, _unlockRedDot.Get());
    _registeredNode = node;
}

void MinionDisplayIcon::Draw() {
    if (!_baseData) return;
    // A missing save entry counts as locked, unequipped, rank 0 and level 0.
    const bool unlocked = _saveData && _saveData->isUnlocked;
    const int32_t rank = _saveData ? _saveData->currentRank : 0;
    const bool equipped = _saveData && _saveData->isEquipped;
    const int32_t level = _saveData ? _saveData->level : 0;
    if (_lockedOverlay) _lockedOverlay->SetActive(!unlocked);
    if (_equippedOverlay) _equippedOverlay->SetActive(equipped);
    if (_levelOverlay) _levelOverlay->SetActive(unlocked);
    if (_starOverlay) _starOverlay->SetActive(unlocked);
    if (_levelText) _levelText->SetText(unlocked ? engine::Compose("Lv.{0}", level) : std::string());
    if (_icon) {
        if (auto icon = MinionIconProvider::Instance().GetIcon(_baseData->id, _baseData))
            _icon->SetSprite(icon->path);
        // An image without a sprite is switched off, so it isn't drawn as a blank box.
        _icon->SetEnabled(!_icon->sprite.empty());
    }
    if (_rarityBg && Managers::Find<MinionManager>()) {
        // An owned minion may have climbed past its starting rarity, so its saved rarity picks the
        // frame. The save entry can be read here because unlocked is true only when it exists.
        const EMinionRarity rarity = unlocked ? _saveData->currentRarity : _baseData->minionRarity;
        if (auto frame = ResourceUtility::GetMinionBGImage(rarity)) {
            _rarityBg->SetSprite(frame->path);
            _rarityBg->color = engine::Color::White();
            _rarityBg->SetEnabled(true);
        }
    }
    DrawFragments(unlocked);
    DrawStars(unlocked, rank);
}

void MinionDisplayIcon::DrawFragments(bool unlocked) {
    auto wallet = Managers::Find<CurrencyManager>();
    auto minions = Managers::Find<MinionManager>();
    const int32_t owned = wallet ? wallet->GetCurrency(_baseData->rankupCurrencyType) : 0;
    int32_t required = minions ? minions->GetRequiredFragmentsByStartRarity(
                                     _baseData->id, _baseData->minionRarity,
                                     minions->GetMinRankForRarity(_baseData->minionRarity))
                               : 0;
    // Covers both a missing manager and an answer below 1, and keeps the division below away from
    // zero. With 3 pieces owned and no known cost, the text reads "3/10" and the bar stands at
    // 0.3.
    if (required < 1) required = kFallbackUnlockCost;
    const bool showProgress = !unlocked && required > 0;
    if (_fragmentSlider) {
        _fragmentSlider->GetNode()->SetActive(showProgress);
        if (showProgress)
            _fragmentSlider->SetValue(static_cast<float>(owned) / static_cast<float>(required), false);
    }
    if (_fragmentText) {
        _fragmentText->GetNode()->SetActive(showProgress);
        _fragmentText->SetText(engine::Compose("{0}/{1}", owned, required));
    }
    // The pieces' icon goes with their bar: an owned critter's cell drew it as a blank white square.
    if (_fragmentCurrencyImage) _fragmentCurrencyImage->GetNode()->SetActive(!unlocked);
    if (_fragmentCurrencyImage && wallet && !unlocked)
        if (const CurrencyDataSO* pieces = wallet->GetCurrencyData(_baseData->rankupCurrencyType))
            _fragmentCurrencyImage->SetSprite(pieces->iconPath);
}

void MinionDisplayIcon::DrawStars(bool unlocked, int32_t rank) {
    // Stars are left as they are unless there are at least kMinStars slots and both sprites are
    // named.
    if (_starImages.size() < kMinStars || _starSprite.empty() || _emptyStarSprite.empty()) return;
    for (size_t i = 0; i < _starImages.size(); ++i) {
        auto& star = _starImages[i];
        if (!star) continue;
        if (!unlocked) {
            star->SetSprite(_emptyStarSprite);
            continue;
        }
        star->GetNode()->SetActive(true);
        // Rank counts from 0, so rank 0 lights one star and rank 2 lights the slots 0, 1 and 2.
        star->SetSprite(static_cast<int32_t>(i) < rank + 1 ? _starSprite : _emptyStarSprite);
    }
}

void MinionDisplayIcon::OnClicked() {
    if (_baseData && _onClick) _onClick(_baseData, _saveData);
}

// The badge is released before _registeredNode is cleared, since that name is needed to find it.
// Dropping the row, entry and handler means the cell no longer keeps the save entry or whatever
// the handler captured alive.
void MinionDisplayIcon::OnDisable() {
    if (auto badges = Managers::Find<RedDotManager>(); badges && _unlockRedDot && !_registeredNode.empty())
        badges->UnregisterComponent(_registeredNode, _unlockRedDot.Get());
    _registeredNode.clear();
    _baseData = nullptr;
    _saveData.reset();
    _onClick = nullptr;
    if (_button) _button->onClick.DisconnectOwner(this);
}

}  // namespace cb
