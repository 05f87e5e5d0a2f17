// The main screen's entry buttons to the lobby's contents: when each shows, how it looks while its
// content is closed, and what a press opens. The content gate decides what is open; the screen
// only asks and shows.
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// Setup binds the presses, then brings each gated button in line with the content gate. Gated
// buttons come in two kinds: patrol, minion and dungeon stay visible and turn grey with a lock,
// while battle pass and ranking board disappear. The first kind must therefore ask the gate again
// on a press and answer with a toast; the second opens its screen directly. A level change repeats
// the gate checks without binding the presses again. All of them share one cached gate pointer.
constexpr int32_t kPatrolLockedToast = 3;
constexpr float kMinionLockedToastSeconds = 0.1f;
constexpr float kDungeonLockedToastSeconds = 0.2f;
const engine::Color kOpen{1, 1, 1, 1};
const engine::Color kClosed{0.5f, 0.5f, 0.5f, 1};

void Open(std::string_view screen) { ScreenRegistry::ShowByName(screen); }

// A button's label is the first active text under it.
void Label(engine::Ref<engine::Button>& button, std::string_view key) {
    if (!button) return;
    if (auto* text = button->GetNode()->GetComponentInChildren<engine::UiText>(false))
        text->SetText(UIText::Get(key));
}

// Holds references to the caller's widget handles, not copies, so it must not outlive them; here
// it is built in the call to ApplyLockLook and gone after it. Any handle may be empty, and that
// part is then skipped.
struct LockLook {
    engine::Ref<engine::UiImage>& image;
    engine::Ref<engine::UiText>& label;
    engine::Ref<engine::Node>& animatedIcon;
    engine::Ref<engine::Node>& stillIcon;
    engine::Ref<engine::UiImage>& lockIcon;
};

// Sets both directions, so the same call locks a button or unlocks it again. Open gives full
// colour, the animated icon and no lock; closed gives half brightness, the still icon and the
// lock.
void ApplyLockLook(const LockLook& look, bool open, const std::string& lockSprite) {
    if (look.image) look.image->color = open ? kOpen : kClosed;
    if (look.label) look.label->color = open ? kOpen : kClosed;
    if (look.animatedIcon) look.animatedIcon->SetActive(open);
    if (look.stillIcon) look.stillIcon->SetActive(!open);
    if (!look.lockIcon) return;
    // The sprite is needed only while the lock shows, and it is set before the node is switched
    // on.
    if (!open) look.lockIcon->SetSprite(lockSprite);
    look.lockIcon->GetNode()->SetActive(!open);
}

}  // namespace

void LobbyMainUI::SetupContentButtons() {
    BindButton(_patrolButton, &LobbyMainUI::OnPatrolClicked);
    BindButton(_minionButton, &LobbyMainUI::OnMinionClicked);
    BindButton(_dungeonButton, &LobbyMainUI::OnDungeonClicked);
    BindButton(_dailyQuestButton, &LobbyMainUI::OnDailyQuestClicked);
    BindButton(_rankingBoardButton, &LobbyMainUI::OnRankingBoardClicked);
    BindButton(_settingsButton, &LobbyMainUI::OnSettingsClicked);
    BindButton(_battlePassButton, &LobbyMainUI::OnBattlePassClicked);
    BindButton(_membershipButton, &LobbyMainUI::OnMembershipClicked);
    // These three change a button's look and leave it pressable, so their handlers can explain the
    // lock.
    UpdatePatrolButtonLockState();
    UpdateMinionButtonLockState();
    UpdateDungeonButtonLockState();
    UpdateGatedVisibility(_battlePassButton, static_cast<int32_t>(EContentType::Feature_BattlePass));
    UpdateGatedVisibility(_rankingBoardButton, static_cast<int32_t>(EContentType::Feature_RankingBoard));
    SetupQuestEntryButtons();
    SetupRelicGachaButton();
    SetupModeButtons();
    SetupEventButtons();
    SetupEntryRedDots();
    SetupDebugButtons();
}

// The entry buttons' presses end with the screen; the mode and event buttons drop theirs whole.
void LobbyMainUI::TearDownContentButtons() {
    UnsubscribeQuestEntryButtons();
    UnsubscribeEventButtons();
    // The list holds pointers to the members themselves, so empty ones can be skipped. Clear drops
    // every listener on the button, not just the one this screen bound.
    for (engine::Ref<engine::Button>* button :
         {&_arkLobbyButton, &_vanguardLobbyButton, &_revoruzeDazerLobbyButton})
        if (*button) (*button)->onClick.Clear();
}

void LobbyMainUI::UpdateLocalizationText() {
    if (_gameStartText) _gameStartText->SetText(UIText::Get("game_start"));
    Label(_membershipButton, "membership_button");
    Label(_battlePassButton, "battle_pass_button");
    Label(_rankingBoardButton, "ranking_board_button");
    Label(_dailyQuestButton, "daily_quest_button");
    Label(_patrolButton, "patrol_button");
    Label(_minionButton, "academy_name");
    Label(_contentsContinueButton, "ContentsContinuePopupTitle");
    if (_normalStageText) _normalStageText->SetText(UIText::Get("patrol_normal_title"));
    if (_eliteStageText) _eliteStageText->SetText(UIText::Get("patrol_elite_title"));
}

// A new level can open content, so whatever depends on the level is worked out again here. The
// lock and visibility updates can be repeated freely, because each writes the full state rather
// than toggling it.
void LobbyMainUI::HandlePlayerLevelChanged() {
    UpdatePatrolButtonLockState();
    UpdateMinionButtonLockState();
    UpdateDungeonButtonLockState();
    UpdateGatedVisibility(_battlePassButton, static_cast<int32_t>(EContentType::Feature_BattlePass));
    UpdateGatedVisibility(_rankingBoardButton, static_cast<int32_t>(EContentType::Feature_RankingBoard));
    UpdateNewbieTrainingButton();
    UpdateReturnEvent();
    RefreshContentsContinueButtonVisible();
    SetupRelicGachaButton();
}

ContentUnlockManager* LobbyMainUI::FindContentGate() {
    // The lookup repeats only while the cache is empty, so a manager that appears later is still
    // picked up on the next call.
    if (!_contentUnlockManager) _contentUnlockManager = Managers::Find<ContentUnlockManager>();
    return _contentUnlockManager.Get();
}

// Without a gate a gated button keeps the look its layout gives it.
bool LobbyMainUI::IsContentOpen(int32_t content) {
    // The content comes in as a plain int32_t and is cast back, so callers must pass a value of
    // EContentType. A missing gate counts as open, which means a false answer proves that the gate
    // exists.
    ContentUnlockManager* gate = FindContentGate();
    return !gate || gate->IsContentUnlocked(static_cast<EContentType>(content));
}

void LobbyMainUI::UpdateGatedVisibility(engine::Ref<engine::Button>& button, int32_t content) {
    // Leaving early without a gate matters: IsContentOpen would answer true and switch on a button
    // that the layout may have hidden.
    if (!button || !_contentUnlockManager) return;
    button->GetNode()->SetActive(IsContentOpen(content));
}

void LobbyMainUI::UpdatePatrolButtonLockState() {
    // The gate also supplies the lock sprite below, so it must be there before the call.
    if (!_contentUnlockManager) return;
    ApplyLockLook({_patrolButtonImage, _patrolButtonText, _patrolButtonIcon, _patrolButtonIconNoAnimation,
                   _patrolButtonLockIcon},
                  IsContentOpen(static_cast<int32_t>(EContentType::Feature_Patrol)),
                  _contentUnlockManager->LockSprite());
}

void LobbyMainUI::UpdateMinionButtonLockState() {
    if (!_contentUnlockManager) return;
    ApplyLockLook({_minionButtonImage, _minionButtonText, _minionButtonIcon, _minionButtonIconNoAnimation,
                   _minionButtonLockIcon},
                  IsContentOpen(static_cast<int32_t>(EContentType::Feature_Minion)),
                  _contentUnlockManager->LockSprite());
}

// The dungeon list opens at a level of its own: until then its button wears the lock that the
// patrol and the critters wear, and a tap says the level.
void LobbyMainUI::UpdateDungeonButtonLockState() {
    if (!_contentUnlockManager || !_dungeonButton) return;
    engine::Node* face = _dungeonButton->GetNode();
    engine::Ref<engine::UiImage> icon;
    // Unlike the patrol and minion parts, the icon and label have no members of their own and are
    // found by node name on each call. Renaming "Icon" or "Label" in the layout would quietly end
    // their greying.
    if (engine::Node* node = face->FindDescendant("Icon"))
        icon = engine::Ref<engine::UiImage>(node->GetComponent<engine::UiImage>());
    engine::Ref<engine::UiText> label;
    if (engine::Node* node = face->FindDescendant("Label"))
        label = engine::Ref<engine::UiText>(node->GetComponent<engine::UiText>());
    // This button has no pair of animated and still icons. LockLook needs something to refer to,
    // so two empty handles stand in and ApplyLockLook passes over them.
    engine::Ref<engine::Node> noAnimatedIcon, noStillIcon;
    ApplyLockLook({icon, label, noAnimatedIcon, noStillIcon, _dungeonButtonLockIcon},
                  IsContentOpen(static_cast<int32_t>(EContentType::Feature_Dungeon)),
                  _contentUnlockManager->LockSprite());
}

void LobbyMainUI::OnPatrolClicked() {
    PlayClick();
    // The button stays pressable while locked, so this test is what keeps the screen shut.
    if (!IsContentOpen(static_cast<int32_t>(EContentType::Feature_Patrol))) {
        ToastManager::ShowToast(kPatrolLockedToast);
        return;
    }
    Open("PatrolUI");
}

void LobbyMainUI::OnMinionClicked() {
    PlayClick();
    if (!IsContentOpen(static_cast<int32_t>(EContentType::Feature_Minion))) {
        // The gate can be dereferenced without a test: IsContentOpen returns false only when it
        // has found one. The required level is read from it, so the toast follows the gate's own
        // rule.
        ToastManager::ShowToast(
            UIText::Format("unlock_level_format",
                           {std::to_string(_contentUnlockManager->GetRequiredLevelForContent(
                               EContentType::Feature_Minion))}),
            kMinionLockedToastSeconds, ToastType::Default);
        return;
    }
    Open("MinionMainUI");
}

void LobbyMainUI::OnDungeonClicked() {
    PlayClick();
    // Same order as for the minion button: the gate is known to exist once the content is reported
    // closed.
    if (!IsContentOpen(static_cast<int32_t>(EContentType::Feature_Dungeon))) {
        ToastManager::ShowToast(
            UIText::Format("unlock_level_format",
                           {std::to_string(_contentUnlockManager->GetRequiredLevelForContent(
                               EContentType::Feature_Dungeon))}),
            kDungeonLockedToastSeconds, ToastType::Default);
        return;
    }
    Open("DungeonSelectUI");
}

void LobbyMainUI::OnDailyQuestClicked() {
    PlayClick();
    Open("DailyQuestUI");
}

// No gate test on the press, because a closed ranking board has its button hidden by
// UpdateGatedVisibility.
void LobbyMainUI::OnRankingBoardClicked() {
    PlayClick();
    Open("RankingInfoPopup");
}

void LobbyMainUI::OnSettingsClicked() {
    PlayClick();
    Open("GameBattleSettingsUI");
}

void LobbyMainUI::OnBattlePassClicked() {
    PlayClick();
    Open("AllBattlePassUI");
}

void LobbyMainUI::OnMembershipClicked() {
    PlayClick();
    Open("MembershipUI");
}

}  // namespace cb
