// The loadout screen on its own templates over a preset manager without a save service: what it
// selects after a load that failed, and what it reports after a rename.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_text.h"
#include "meta/minions/minion_save_data.h"
#include "meta/minions/minion_templates.h"
#include "meta/presets/preset_manager.h"
#include "meta/presets/screens/loadout_popup_ui.h"
#include "meta/presets/screens/loadout_rename_popup_ui.h"
#include "meta/presets/screens/loadout_texts.h"
#include "ui/popups/toast_ui.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// A minion manager that wears nothing and, when told to, refuses every apply.
class RefusingMinions final : public IPresetCapable {
public:
    explicit RefusingMinions(engine::Node* owner) : owner(owner) {}

    std::string_view PresetTypeKey() const override { return "minion"; }
    PresetData CapturePresetData() override { return PresetData(std::make_shared<MinionPresetData>()); }
    engine::Task<PresetPartialResult> ApplyPresetDataAsync(PresetData) override {
        return engine::Task<PresetPartialResult>::FromResult(refuse ? PresetPartialResult::Failure("refused")
                                                                    : PresetPartialResult{});
    }
    engine::Task<> RollbackAsync(PresetData) override { return engine::Task<>::Completed(); }
    bool IsPresetDataEmpty(const PresetData&) const override { return true; }
    engine::Signal<>& OnEquipmentStateChanged() override { return changed; }
    const engine::Object* Manager() const override { return owner; }

    engine::Node* owner;
    bool refuse = false;
    engine::Signal<> changed;
};

class LoadoutScreenTest : public UITest {
protected:
    LoadoutScreenTest() {
        AddTemplateFolders({"chips", "equipment", "skins", "bunker", "presets"});
        owner = engine::Node::Create("capable");
        minions = std::make_shared<RefusingMinions>(owner);
        presets = engine::Ref<PresetManager>(Managers::Instance()->CreateManager<PresetManager>(334, false));
        presets->RegisterPresetCapable(minions);
        engine::Task<> init = presets->InitializeAsync();
        EXPECT_GE(FramesUntil([&] { return init.IsDone(); }), 0);
        EXPECT_TRUE(init.Succeeded());
    }
    LoadoutPopupUI* Open() {
        auto* screen = ui_->Show<LoadoutPopupUI>();
        Frames(2);
        return screen;
    }
    // Frames until the flow has ended and its toast is up.
    void FinishFlow() { Frames(5); }
    std::string ToastText() {
        ToastUI* toast = ui_->IsOpened<ToastUI>();
        return toast && toast->_messageText ? toast->_messageText->text : "no toast";
    }

    engine::Node* owner = nullptr;
    std::shared_ptr<RefusingMinions> minions;
    engine::Ref<PresetManager> presets;
};

// The tapped slot is not in force after a failed load: the menu's actions must act on the slot
// that is, so the screen selects it again.
TEST_F(LoadoutScreenTest, AFailedLoadSelectsTheSlotInForceAgain) {
    LoadoutPopupUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->CurrentSlotIndex(), 0);
    minions->refuse = true;
    screen->SelectSlot(1);
    FinishFlow();
    EXPECT_EQ(presets->ActivePresetIndex(), 0);
    EXPECT_EQ(screen->CurrentSlotIndex(), 0);
    EXPECT_EQ(screen->_loadoutNameText->text, screen->GetSlotName(0));
    EXPECT_EQ(ToastText(), "refused");

    minions->refuse = false;
    screen->SelectSlot(1);
    FinishFlow();
    EXPECT_EQ(screen->CurrentSlotIndex(), 1);
    EXPECT_EQ(presets->ActivePresetIndex(), 1);
}

// A refused rename must not be reported as done.
TEST_F(LoadoutScreenTest, TheRenameToastFollowsTheResult) {
    LoadoutPopupUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto rename = [&](const std::string& name) {
        screen->_renameButton->onClick.Emit();
        Frames(30);
        auto* popup = ui_->IsOpened<LoadoutRenamePopupUI>();
        ASSERT_NE(popup, nullptr);
        popup->_nameInputField->SetText(name, true);
        popup->_confirmButton->onClick.Emit();
        Frames(5);
    };
    rename("Raid team");
    EXPECT_EQ(presets->GetPresetSlot(0)->presetName, "Raid team");
    EXPECT_EQ(ToastText(), loadout::Text("loadout_renamed"));

    // An open slot whose preset is gone cannot be renamed.
    auto& stored = presets->SaveDataForTest()->presetSlots;
    stored.erase(stored.begin() + presets->FindPresetIndex(0));
    rename("Boss team");
    EXPECT_EQ(presets->GetPresetSlot(0), nullptr);
    EXPECT_EQ(ToastText(), loadout::Text("loadout_rename_failed"));
}

}  // namespace
}  // namespace cb::testing
