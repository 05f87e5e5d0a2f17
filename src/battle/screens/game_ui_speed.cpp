// The HUD's game speed: the table that the player's membership allows, the speed button, and the
// priority-target toggle beside it.
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/battle_modes.h"
#include "battle/screens/game_ui.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// Identifiers passed to the toast manager, one for each state of the priority-target toggle.
constexpr int kToastPriorityTargetOn = 20, kToastPriorityTargetOff = 21;
constexpr float kTripleFace = 2.8f, kDoubleFace = 2.0f, kOneAndHalfFace = 1.5f;

// Stores the index, not the speed, so the same stored number can mean another speed once a
// different table applies. Without a store the choice lasts only for this screen.
void StoreSpeedIndex(int index) {
    if (auto* store = engine::Device::CurrentSettings()) {
        store->SetInt(GameSpeedConstants::kSpeedIndexKey, index);
        store->Flush();
    }
}

// A missing manager or missing stage data counts as not cleared, which leads to the basic table.
bool IsCurrentStageCleared() {
    auto stages = Managers::Find<StageManager>();
    auto player = Managers::Find<PlayerDataManager>();
    if (!stages || !player || !stages->CurrentStageData) return false;
    return player->IsStageCleared(stages->CurrentStageData->stageID);
}

}  // namespace

// Picks the table anew at each call, as membership and stage progress can change in between. An
// index is therefore only meaningful against the table just fetched, and callers check it against
// that table's size. The triple unlock is asked first, so it wins when both unlocks are held.
const std::vector<float>& GameUI::GameSpeedValues() const {
    auto membership = Managers::Find<MembershipManager>();
    const bool triple = membership && membership->HasTripleSpeedUnlock();
    const bool speed = membership && membership->HasSpeedUnlock();
    // In this mode a cleared stage makes no difference: without a membership unlock the basic
    // table applies.
    if (BattleModes::IsOn(GameModeType::Ark)) {
        if (triple) return _arkTripleSpeedGameSpeedValues;
        if (speed) return _arkMembershipGameSpeedValues;
        return _unlockedGameSpeedValues;
    }
    if (triple) return _tripleSpeedGameSpeedValues;
    if (speed) return _membershipGameSpeedValues;
    if (IsCurrentStageCleared()) return _clearedGameSpeedValues;
    return _unlockedGameSpeedValues;
}

bool GameUI::HasSpeedEntitlement() const {
    auto membership = Managers::Find<MembershipManager>();
    return membership && (membership->HasSpeedUnlock() || membership->HasTripleSpeedUnlock());
}

int GameUI::SpeedFaceIndex(float speed) {
    if (speed >= kTripleFace) return 3;
    if (speed >= kDoubleFace) return 2;
    if (speed >= kOneAndHalfFace) return 1;
    return 0;
}

// Restores the stored step at the start. The order matters at the end: ApplySpeedStep sets the
// selected speed from which UpdateSpeedButtonFace picks the sprite.
void GameUI::SetupGameSpeed() {
    auto* store = engine::Device::CurrentSettings();
    // A negative stored index (a damaged store) counts as out of range, like one past the end.
    int index = store ? store->GetInt(GameSpeedConstants::kSpeedIndexKey, 0) : 0;
    const auto& table = GameSpeedValues();
    if (index < 0 || index >= static_cast<int>(table.size())) index = 0;
    ApplySpeedStep(index);
    if (_gameSpeedButton) _gameSpeedButton->OnClick(this, &GameUI::OnGameSpeedButtonClicked);
    UpdateSpeedButtonFace();
}

// An index outside the table is ignored and leaves the index, the selected speed and the time
// scale untouched.
void GameUI::ApplySpeedStep(int index) {
    const auto& table = GameSpeedValues();
    if (index < 0 || index >= static_cast<int>(table.size())) return;
    _currentSpeedIndex = index;
    _userSelectedSpeed = table[static_cast<size_t>(index)];
    engine::Time::SetScale(_userSelectedSpeed);
}

void GameUI::UpdateSpeedButtonFace() {
    if (!_gameSpeedButtonImage) return;
    const size_t face = static_cast<size_t>(SpeedFaceIndex(_userSelectedSpeed));
    // With fewer sprites than faces the button keeps the sprite it has.
    if (face < _gameSpeedSprites.size()) _gameSpeedButtonImage->SetSprite(_gameSpeedSprites[face]);
}

void GameUI::ValidateAndAdjustGameSpeed() {
    const auto& table = GameSpeedValues();
    // Acts only when the table has become too short for the current index: index 3 is kept in a
    // table of four but goes back to 0 in a table of three.
    if (_currentSpeedIndex < static_cast<int>(table.size())) return;
    _currentSpeedIndex = 0;
    engine::Time::SetScale(table.front());
    UpdateSpeedButtonFace();
}

// Selects and stores the last step of the table, which must not be empty. The time scale is not
// changed here.
void GameUI::SelectFastestSpeed() {
    const auto& table = GameSpeedValues();
    _currentSpeedIndex = static_cast<int>(table.size()) - 1;
    _userSelectedSpeed = table.back();
    UpdateSpeedButtonFace();
    StoreSpeedIndex(_currentSpeedIndex);
}

// Steps to the next speed, or leads to something else: a toast while the feature is still locked,
// or the membership screen when there is no further step to offer.
void GameUI::OnGameSpeedButtonClicked() {
    auto unlocks = Managers::Find<StageUnlockManager>();
    // If the unlock manager is absent the button works as though the stage were unlocked.
    if (unlocks && !unlocks->IsStageUnlocked(kSpeedUnlockStageId)) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("toast_speedup"), 0,
                                ToastType::Default);
        return;
    }
    const auto& table = GameSpeedValues();
    const int count = static_cast<int>(table.size());
    // Without a membership the steps do not wrap. In a table of three, clicks go 0, 1, 2 and the
    // next one opens the membership screen; with a membership that click returns to 0. A table of
    // one leads there for everyone.
    if (count == 1 || (!HasSpeedEntitlement() && _currentSpeedIndex == count - 1)) {
        AudioUtils::PlayButtonClick(1);
        ScreenRegistry::ShowByName("MembershipUI");
        return;
    }
    // The table may have shrunk since the last click. An index past its end restarts at 0, so the
    // line below then selects step 1.
    if (_currentSpeedIndex >= count) _currentSpeedIndex = 0;
    _currentSpeedIndex = (_currentSpeedIndex + 1) % count;
    // Comes before the new scale is set, so that the player's choice is written last.
    StopInitialBoost();
    _userSelectedSpeed = table[static_cast<size_t>(_currentSpeedIndex)];
    engine::Time::SetScale(_userSelectedSpeed);
    UpdateSpeedButtonFace();
    StoreSpeedIndex(_currentSpeedIndex);
}

// Flips the flag, stores it as 1 or 0, and brings the toast and the button colour in line with it.
void GameUI::OnPriorityTargetButtonClicked() {
    _isPriorityTargetEnabled = !_isPriorityTargetEnabled;
    if (auto* store = engine::Device::CurrentSettings())
        store->SetInt(PRIORITY_TARGET_PREF_KEY, _isPriorityTargetEnabled ? 1 : 0);
    ToastManager::ShowToast(_isPriorityTargetEnabled ? kToastPriorityTargetOn : kToastPriorityTargetOff);
    if (auto* store = engine::Device::CurrentSettings()) store->Flush();
    if (_priorityTargetButtonImage)
        _priorityTargetButtonImage->color =
            _isPriorityTargetEnabled ? _priorityTargetActiveColor : _priorityTargetInactiveColor;
}

}  // namespace cb
