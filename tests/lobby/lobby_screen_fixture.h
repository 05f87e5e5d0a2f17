// The lobby's main screen on the real screen manager and lobby manager, over a few stage rows.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_reward_module.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/treasure/screens/treasure_box_widgets.h"
#include "meta/treasure/treasure_box_records.h"
#include "support/bare_scene.h"
#include "ui/popups/toast_manager.h"
#include "ui/popups/toast_ui.h"
#include "ui/ui_fixture.h"

namespace cb {

// Setup runs in the constructor, so a test body finds the manager initialized and the rows in
// place; ui_, Frames and FramesUntil are inherited.
class LobbyScreenTest : public testing::UITest {
protected:
    LobbyScreenTest() {
        testing::LoadTemplateFoldersOnce({"treasure", "lobby"});
        testing::LoadBareScene("LobbyScene");
        Frames(2);
        lobby_ = Managers::Instance()->CreateManager<LobbyUIManager>(340, true);
        // Initialization takes frames, so the rows are set only after this wait. A gtest ASSERT
        // cannot stand in a constructor, so a timeout is recorded and the setup goes on.
        EXPECT_GE(FramesUntil([&] { return lobby_->IsInitialized(); }), 0);
        std::map<int32_t, StageRow> rows;
        // Three ids for the normal ladder and one for the elite, enough to step both ways and to
        // switch ladders.
        for (int32_t id : {2001, 2002, 2003, 3001}) {
            auto row = std::make_shared<StageDataSO>();
            row->stageID = id;
            row->stageName = "stage_name_" + std::to_string(id);
            rows[id] = row;
        }
        lobby_->GetStageModule()->SetStageDataForTest(std::move(rows));
    }

    // May return null: the failure is recorded but not fatal, and the wait then runs out, so
    // callers assert on the result.
    LobbyMainUI* OpenLobby() {
        LobbyMainUI* screen = ui_->Show<LobbyMainUI>();
        EXPECT_NE(screen, nullptr);
        EXPECT_GE(FramesUntil([&] { return screen && screen->IsInitialized(); }), 0);
        return screen;
    }
    // The text of the toast standing now, or none.
    static std::string ToastText() {
        // Having no manager, no toast or a toast with empty text all give "".
        auto toasts = ToastManager::Find();
        ToastUI* toast = toasts ? toasts->CurrentToast() : nullptr;
        return toast ? toast->_messageText->text : "";
    }
    // Tests take this pointer before the first ShowPreview, so the search has to reach a popup
    // that is still hidden.
    TreasureBoxPreviewPopup* Preview(LobbyMainUI& screen) {
        return screen.GetNode()->GetComponentInChildren<TreasureBoxPreviewPopup>(true);
    }
    // Goes through the reward module, not a press on the screen. The box names stage 2001 whatever
    // stage is selected.
    void ShowPreview() {
        TreasureBoxClickEventData box;
        box.StageID = 2001;
        box.BoxType = ETreasureBoxType::Perfect;
        box.State = ETreasureBoxState::Locked;
        box.Rewards[ECurrencyType::Gold] = 100;
        lobby_->GetRewardModule()->ShowRewardPreviewPopup(box);
    }

    // Borrowed from Managers; the fixture does not delete it.
    LobbyUIManager* lobby_ = nullptr;
};

// The screen's own steps and presses, for the cases that no player can reach today.
class LobbyMainUITestAccess {
public:
    static void UpdatePackageLayoutPosition(LobbyMainUI& screen) { screen.UpdatePackageLayoutPosition(); }
    // Being static, a press fits a plain void (*)(LobbyMainUI&), so a table of cases can hold it.
    static void PressEquipmentPackage(LobbyMainUI& screen) { screen.OnEquipmentPackageIconClicked(); }
    static void PressSpecialPriceShop(LobbyMainUI& screen) { screen.OnSpecialPriceShopButtonClicked(); }
    static void PressArk(LobbyMainUI& screen) { screen.OnArkLobbyButtonClicked(); }
    static void PressVanguard(LobbyMainUI& screen) { screen.OnVanguardLobbyButtonClicked(); }
    static void PressHalfAnniversary(LobbyMainUI& screen) { screen.OnHalfAnniversaryButtonClicked(); }
    static void PressEventHub(LobbyMainUI& screen) { screen.OnEventButtonClicked(); }
};

}  // namespace cb
