/*
 * Fills one cell of the enemy book's grid and reports clicks on it. The screen clones a cell and
 * calls Initialize, which stores the row, wires the button, ties the badge to the enemy's node and
 * draws the cell once. Level and kills are read from the manager at that moment, so a later change
 * shows only when the screen builds the grid again. The portrait loader is shared with the
 * screen's detail panel.
 */
#include "lobby/enemy_book/screens/enemy_book_item_ui.h"

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "lobby/enemy_book/screens/enemy_book_badges.h"
#include "services/audio/audio_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(EnemyBookItemUI, "_totalKillText", "_badge");

namespace {
const engine::Color kLockedTint{0.2f, 0.2f, 0.2f, 1};
}

bool LoadEnemySprite(int32_t enemyId, engine::UiImage* target) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources || !target) return false;
    auto sprite = resources->LoadResource<Sprite>("Sprites/Enemy/" + std::to_string(enemyId), true);
    if (!sprite) return false;
    target->sprite = sprite->path;
    return true;
}

void EnemyBookItemUI::Initialize(const EnemyBookDataSO& row, bool unlocked,
                                 std::function<void(const EnemyBookDataSO&)> onClick) {
    // Kept by value, because the list the row comes from is cleared and refilled whenever the
    // screen refreshes.
    _row = row;
    _unlocked = unlocked;
    _onClick = std::move(onClick);
    if (_button) {
        // Without this, initializing the same cell twice would make one click call the handler
        // twice.
        _button->onClick.Clear();
        _button->OnClick(this, &EnemyBookItemUI::Clicked);
    }
    // The kind is part of the badge node's name. The reward check asks the manager for it as well,
    // so both arrive at the same node; the row's own type serves only when there is no manager.
    EEnemyType kind = Managers::Find<EnemyBookManager>()
                          ? Managers::Find<EnemyBookManager>()->GetEnemyType(row.enemyID)
                          : row.enemyType;
    EnemyBookBadges::Bind(_badge.Get(), EnemyBookBadges::EnemyNode(kind, row.enemyID));
    UpdateDisplay();
}

// Name, tint and overlay follow the unlocked flag given to Initialize, while level and kills
// follow the entry. Without an entry the level reads 0 and the bar is empty.
void EnemyBookItemUI::UpdateDisplay() {
    auto book = Managers::Find<EnemyBookManager>();
    const EnemyBookEntry* entry = book ? book->GetEnemyBookEntry(_row.enemyID) : nullptr;
    if (_nameText) _nameText->SetText(_unlocked ? UIText::Get(_row.enemyName) : kLockedName);
    if (_levelText)
        _levelText->SetText(
            UIText::Format("enemy_book_level", {std::to_string(entry ? entry->CurrentLevel : 0)}));
    // The text shows all kills, the bar only those since the last full step: 23 kills with a step
    // of 10 read "23 / 10" and fill 3 / 10 = 0.3. At exactly 20 kills the bar is empty again.
    if (entry) {
        if (_totalKillText)
            _totalKillText->SetText(std::to_string(entry->KillCount) + " / " +
                                    std::to_string(_row.killsPerLevel));
        // A row without a kill step shows an empty bar rather than dividing by it.
        if (_expBar)
            _expBar->fillAmount = _row.killsPerLevel > 0
                                      ? static_cast<float>(entry->KillCount % _row.killsPerLevel) /
                                            static_cast<float>(_row.killsPerLevel)
                                      : 0;
    } else if (_expBar) {
        _expBar->fillAmount = 0;
    }
    EEnemyType kind = book ? book->GetEnemyType(_row.enemyID) : _row.enemyType;
    // Exactly one label is shown for these three kinds; for another kind the labels stay as they
    // were.
    if (kind == EEnemyType::Normal || kind == EEnemyType::Elite || kind == EEnemyType::Boss) {
        if (_normalLabel) _normalLabel->SetActive(kind == EEnemyType::Normal);
        if (_eliteLabel) _eliteLabel->SetActive(kind == EEnemyType::Elite);
        if (_bossLabel) _bossLabel->SetActive(kind == EEnemyType::Boss);
    }
    // A true result also means that the icon exists, so it needs no check of its own before the
    // tint is set.
    if (LoadEnemySprite(_row.enemyID, _enemyIcon.Get()))
        _enemyIcon->color = _unlocked ? engine::Color::White() : kLockedTint;
    if (_lockedOverlay) _lockedOverlay->SetActive(!_unlocked);
}

void EnemyBookItemUI::Clicked() {
    if (auto audio = Managers::Find<AudioManager>()) audio->PlayUIClickAsync().Forget();
    if (_onClick) _onClick(_row);
}

void EnemyBookItemUI::OnDestroy() {
    if (_button) _button->onClick.Clear();
}

}  // namespace cb
