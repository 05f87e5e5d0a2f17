// Buttons that only debug layouts carry: a handful of currencies at once, and straight ways into
// the pass and membership screens. Release layouts leave them out.
#include <array>

#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/ui/button.h"
#include "lobby/screens/lobby_main_ui.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"

namespace cb {

namespace {

// Binds four test buttons. One adds a random kit, gold and three more currencies to the wallet;
// the others open a screen by name. Nothing is remembered between presses, so pressing the first
// again grants another full set.
constexpr std::array kTestKits = {
    ECurrencyType::ArchonKit,  ECurrencyType::CarrierKit,  ECurrencyType::DragoonKit,
    ECurrencyType::DrFrostKit, ECurrencyType::MarauderKit, ECurrencyType::TemplerKit,
    ECurrencyType::TurretKit,  ECurrencyType::VesselKit,   ECurrencyType::MarineKit};
constexpr int32_t kTestKitAmount = 100;
constexpr int32_t kTestGoldAmount = 5000;
constexpr int32_t kTestAmount = 100;

}  // namespace

void LobbyMainUI::SetupDebugButtons() {
    BindButton(_testAddKitButton, &LobbyMainUI::OnTestAddKitClicked);
    BindButton(_testBattlePassButton, &LobbyMainUI::OnTestBattlePassClicked);
    BindButton(_testBattlePassButton2, &LobbyMainUI::OnTestLevelBattlePassClicked);
    BindButton(_testEquipButton, &LobbyMainUI::OnTestEquipClicked);
}

void LobbyMainUI::OnTestAddKitClicked() {
    PlayClick();
    auto wallet = Managers::Find<CurrencyManager>();
    // Without a wallet the press still clicks but grants nothing.
    if (!wallet) return;
    // The bound is the list's own size, so nine kits give an index from 0 to 8, and a kit added to
    // the list joins the draw with no other change.
    const auto kit = kTestKits[engine::Random::Global().Below(static_cast<uint32_t>(kTestKits.size()))];
    wallet->ModifyCurrency(kit, kTestKitAmount);
    wallet->ModifyCurrency(ECurrencyType::Gold, kTestGoldAmount);
    for (ECurrencyType type : {ECurrencyType::Stamina, ECurrencyType::Gem, ECurrencyType::EXP})
        wallet->ModifyCurrency(type, kTestAmount);
}

void LobbyMainUI::OnTestBattlePassClicked() {
    PlayClick();
    ScreenRegistry::ShowByName("DailyBattlePassUI");
}

void LobbyMainUI::OnTestLevelBattlePassClicked() {
    PlayClick();
    ScreenRegistry::ShowByName("LevelBattlePassUI");
}

// Despite its name this opens the membership screen, and it does so without the click sound the
// other handlers here play first.
void LobbyMainUI::OnTestEquipClicked() { ScreenRegistry::ShowByName("MembershipUI"); }

}  // namespace cb
