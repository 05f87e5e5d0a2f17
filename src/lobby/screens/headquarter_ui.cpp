/*
 * Wires the headquarters' buttons once at creation and refreshes what can change, the badges and
 * the bunker upgrade's lock, at each opening. The content gate decides twice: at opening it sets
 * the lock icon, and at a press it is asked again, so the icon only informs and the click handler
 * holds the decision. A press on the background and one on the close button take the same path
 * out, through ClosePopup.
 */
#include "lobby/screens/headquarter_ui.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "lobby/enemy_book/screens/enemy_book_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(HeadquarterUI, "_backgroundButton", "_enemyBookRedDot", "_bunkerUpgradeRedDot",
                "_bunkerUpgradeLockIcon", "_topCurrencyBox");

namespace {

// Unscaled, so the click does not depend on game time.
void Click() { AudioUtils::RequestPlaySFXUnscaled("ButtonClick"); }

}  // namespace

void HeadquarterUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
    InitializeButtons();
    SetupTopBox();
}

void HeadquarterUI::OnDestroy() {
    if (_closeButton) _closeButton->onClick.Clear();
}

void HeadquarterUI::InitializeButtons() {
    if (_closeButton) {
        // Earlier listeners are dropped first, so one press closes the screen once.
        _closeButton->onClick.Clear();
        _closeButton->OnClick(this, &HeadquarterUI::OnCloseButtonClicked);
    }
    if (_backgroundButton) _backgroundButton->OnClick(this, &HeadquarterUI::OnBackgroundClicked);
    if (_enemyBookButton) _enemyBookButton->OnClick(this, &HeadquarterUI::OnEnemyBookButtonClicked);
    if (_bunkerUpgradeButton)
        _bunkerUpgradeButton->OnClick(this, &HeadquarterUI::OnBunkerUpgradeButtonClicked);
    // The test buttons share one handler, which answers with a notice and opens nothing.
    for (engine::Ref<engine::Button>& button : _testButtons)
        if (button) button->OnClick(this, &HeadquarterUI::OnTestButtonClicked);
}

void HeadquarterUI::SetupTopBox() {
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies(
            {ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::Stamina});
}

void HeadquarterUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_enemyBookRedDot) _enemyBookRedDot->SetNodeID(std::string(kEnemyBookRedDot));
    UpdateBunkerUpgradeLockState();
    // The badge may be absent from the screen's own fields. One already beneath the button is
    // taken first, else a new one is added to the button's node. The result is kept, so later
    // openings skip the search.
    if (!_bunkerUpgradeRedDot && _bunkerUpgradeButton) {
        engine::Node* button = _bunkerUpgradeButton->GetNode();
        RedDotComponent* dot = button->GetComponentInChildren<RedDotComponent>(true);
        _bunkerUpgradeRedDot =
            engine::Ref<RedDotComponent>(dot ? dot : button->AddComponent<RedDotComponent>());
    }
    if (_bunkerUpgradeRedDot) _bunkerUpgradeRedDot->SetNodeID(std::string(kBunkerUpgradeRedDot));
}

void HeadquarterUI::UpdateBunkerUpgradeLockState() {
    // Without the gate or the icon nothing is changed, and the icon keeps the state it had.
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!gate || !_bunkerUpgradeLockIcon) return;
    _bunkerUpgradeLockIcon->SetActive(!gate->IsContentUnlocked(EContentType::Feature_BunkerUpgrade));
}

void HeadquarterUI::OnBunkerUpgradeButtonClicked() {
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!gate) return;
    if (gate->IsContentUnlocked(EContentType::Feature_BunkerUpgrade)) {
        // Opened by its registered name, so this code does not depend on that screen's header.
        ScreenRegistry::ShowByName("BunkerUpgradeUI");
        return;
    }
    // The level the gate asks for is put into the text: a required level of 8 is handed over as
    // "8".
    ToastManager::ShowToast(
        UIText::Format(
            "unlock_level_format",
            {std::to_string(gate->GetRequiredLevelForContent(EContentType::Feature_BunkerUpgrade))}),
        kToastSeconds, ToastType::Default);
    Click();
}

void HeadquarterUI::OnEnemyBookButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Show<EnemyBookUI>();
}

void HeadquarterUI::OnTestButtonClicked() {
    ToastManager::ShowToast(UIText::Get("clear_list_not_available"), kToastSeconds, ToastType::Default);
}

void HeadquarterUI::OnCloseButtonClicked() {
    ClosePopup();
    Click();
}

void HeadquarterUI::ClosePopup() {
    // The UI manager is looked up only while the managers exist; otherwise there is nothing to
    // hide the screen through.
    if (!Managers::Instance()) return;
    if (auto ui = UIManager::Find()) ui->Hide<HeadquarterUI>();
}

}  // namespace cb
