// The loadout screen on its own templates over a preset manager without a save service: what it
// keeps selected after a load that failed, what it reports after a rename, the words its texts and
// confirms show when the shown language has none, and its slots' default names.
#include <gtest/gtest.h>

#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/minions/minion_save_data.h"
#include "meta/minions/minion_templates.h"
#include "meta/presets/preset_manager.h"
#include "meta/presets/screens/loadout_modules.h"
#include "meta/presets/screens/loadout_popup_ui.h"
#include "meta/presets/screens/loadout_rename_popup_ui.h"
#include "meta/presets/screens/loadout_slot_button.h"
#include "meta/presets/screens/loadout_texts.h"
#include "support/text_layout_of.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/toast_ui.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// A minion manager that wears nothing, or says it wears something, and when told to breaks every
// apply with an error of its refusal's text, which fails the whole load or paste.
class RefusingMinions final : public IPresetCapable {
public:
    explicit RefusingMinions(engine::Node* owner) : owner(owner) {}

    std::string_view PresetTypeKey() const override { return "minion"; }
    PresetData CapturePresetData() override { return PresetData(std::make_shared<MinionPresetData>()); }
    engine::Task<PresetPartialResult> ApplyPresetDataAsync(PresetData) override {
        if (refuse)
            return engine::Task<PresetPartialResult>::FromError(
                std::make_exception_ptr(std::runtime_error(refusal)));
        return engine::Task<PresetPartialResult>::FromResult(PresetPartialResult{});
    }
    engine::Task<> RollbackAsync(PresetData) override { return engine::Task<>::Completed(); }
    bool IsPresetDataEmpty(const PresetData&) const override { return wearsNothing; }
    engine::Signal<>& OnEquipmentStateChanged() override { return changed; }
    const engine::Object* Manager() const override { return owner; }

    engine::Node* owner;
    bool refuse = false;
    std::string refusal = "refused";
    bool wearsNothing = true;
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
    // Taps the paste entry, confirms, and lets the flow end.
    void Paste(LoadoutPopupUI* screen) { Confirm(*screen->_pasteButton); }
    // Taps a menu entry that asks first, confirms, and lets the flow end.
    void Confirm(engine::Button& entry) {
        entry.onClick.Emit();
        Frames(2);
        auto* confirm = ui_->IsOpened<ConfirmPopupUI>();
        ASSERT_NE(confirm, nullptr);
        confirm->_confirmButton->onClick.Emit();
        FinishFlow();
    }
    std::string ToastText() {
        ToastUI* toast = ui_->IsOpened<ToastUI>();
        return toast && toast->_messageText ? toast->_messageText->text : "no toast";
    }

    engine::Node* owner = nullptr;
    std::shared_ptr<RefusingMinions> minions;
    engine::Ref<PresetManager> presets;
};

// A load that fails leaves the tapped slot selected over the loadout still in force, and the menu
// acts on that slot: a copy pasted into a slot whose stored loadout no longer reads mends it.
TEST_F(LoadoutScreenTest, AFailedLoadKeepsTheTappedSlotForTheMenu) {
    LoadoutPopupUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->CurrentSlotIndex(), 0);
    minions->wearsNothing = false;
    ASSERT_TRUE(presets->CopyPreset(0));
    std::string& damaged =
        presets->SaveDataForTest()->presetSlots[presets->FindPresetIndex(1)].presetDataMap["minion"];
    damaged = "{not json";
    screen->SelectSlot(1);
    FinishFlow();
    EXPECT_EQ(presets->ActivePresetIndex(), 0);
    EXPECT_EQ(screen->CurrentSlotIndex(), 1);
    EXPECT_EQ(screen->_loadoutNameText->text, screen->GetSlotName(1));
    EXPECT_TRUE(screen->_slotButtons[1]->IsSelected());
    EXPECT_FALSE(screen->_slotButtons[0]->IsSelected());
    EXPECT_EQ(ToastText(), loadout::Text("loadout_load_failed"));  // not the reader's own words

    Paste(screen);
    EXPECT_EQ(ToastText(), loadout::Text("loadout_paste_success"));
    EXPECT_EQ(presets->ActivePresetIndex(), 1);
    EXPECT_NE(presets->GetPresetSlot(1)->presetDataMap.Find("minion"), nullptr);
    EXPECT_NE(*presets->GetPresetSlot(1)->presetDataMap.Find("minion"), "{not json");
}

// Unequip all after a failed load acts on the tapped slot too: it stores the bare loadout there,
// which mends a slot whose text no longer read, and the slot in force stays the one in force with
// its stored loadout, which it keeps until the next switch or change captures what is worn.
TEST_F(LoadoutScreenTest, AFailedLoadLeavesUnequipAllOnTheTappedSlot) {
    LoadoutPopupUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    minions->wearsNothing = false;
    PresetSaveDataType& record = *presets->SaveDataForTest();
    record.presetSlots[presets->FindPresetIndex(1)].presetDataMap["minion"] = "{not json";
    screen->SelectSlot(1);
    FinishFlow();
    ASSERT_EQ(screen->CurrentSlotIndex(), 1);
    const std::string inForce = *presets->GetPresetSlot(0)->presetDataMap.Find("minion");

    Confirm(*screen->_unequipAllButton);
    EXPECT_EQ(ToastText(), loadout::Text("loadout_all_unequipped"));
    EXPECT_EQ(presets->ActivePresetIndex(), 0);
    EXPECT_EQ(presets->LastUsedSlotIndex(), 1);
    EXPECT_EQ(screen->CurrentSlotIndex(), 1);
    const std::string* bare = presets->GetPresetSlot(1)->presetDataMap.Find("minion");
    ASSERT_NE(bare, nullptr);
    EXPECT_NE(*bare, "{not json");
    EXPECT_EQ(*presets->GetPresetSlot(0)->presetDataMap.Find("minion"), inForce);
}

// A load that the preset manager refuses toasts the failure in the player's language, as a stored
// text that does not read does above, not the manager's Korean line; the slot asked for stays
// selected.
TEST_F(LoadoutScreenTest, ARefusedSlotToastsTheFailureInThePlayersLanguage) {
    LoadoutPopupUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SelectSlot(12);
    FinishFlow();
    EXPECT_EQ(ToastText(), loadout::Text("loadout_load_failed"));
    EXPECT_EQ(screen->CurrentSlotIndex(), 12);
    EXPECT_EQ(presets->ActivePresetIndex(), 0);
}

// A paste that an apply refuses toasts that it failed, in the player's language, and leaves the
// slot in force as it was; the same paste, no longer refused, puts the copy on the slot and says so.
TEST_F(LoadoutScreenTest, APasteToastsItsOutcome) {
    LoadoutPopupUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    minions->wearsNothing = false;
    ASSERT_TRUE(presets->CopyPreset(0));
    screen->SelectSlot(1);
    FinishFlow();
    ASSERT_EQ(presets->ActivePresetIndex(), 1);
    minions->refuse = true;
    Paste(screen);
    EXPECT_EQ(ToastText(), loadout::Text("loadout_paste_failed"));
    EXPECT_EQ(presets->ActivePresetIndex(), 1);

    minions->refuse = false;
    Paste(screen);
    EXPECT_EQ(ToastText(), loadout::Text("loadout_paste_success"));
    EXPECT_EQ(presets->ActivePresetIndex(), 1);
}

// A load or a paste whose failure has no text of its own toasts the screen's words for it, never an
// empty toast.
TEST_F(LoadoutScreenTest, AFailureWithoutATextToastsTheScreensOwnWords) {
    LoadoutPopupUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    minions->wearsNothing = false;
    ASSERT_TRUE(presets->CopyPreset(0));
    minions->refuse = true;
    minions->refusal.clear();

    screen->SelectSlot(1);
    FinishFlow();
    EXPECT_EQ(ToastText(), loadout::Text("loadout_load_failed"));
    EXPECT_EQ(presets->ActivePresetIndex(), 0);

    Paste(screen);
    EXPECT_EQ(ToastText(), loadout::Text("loadout_paste_failed"));
    EXPECT_EQ(presets->ActivePresetIndex(), 0);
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

// A slot's price whose text the shown language lacks, or whose text left its placeholder, asks in
// the key's Korean words with the slot's number and the price, never in a raw key or "{0}".
TEST_F(LoadoutScreenTest, TheSlotPriceFallsBackToItsKoreanWords) {
    constexpr std::string_view kKey = "loadout_buy_slot_confirm";
    LocalizationLibrary& library = LocalizationLibrary::Instance();
    const std::string shown = library.SelectedLocale();
    ASSERT_NE(shown, "ko");
    LocalizedStringTable* table = library.GetTable(LocalizationManager::kTableName, shown);
    ASSERT_NE(table, nullptr);
    const std::string kept = *table->Find(kKey);
    const std::string korean = loadout::TextIn(kKey, "ko");
    ASSERT_NE(korean.find("{0}"), std::string::npos);
    const std::string asked = engine::Compose(korean, 4, 500);
    for (const char* broken : {"", "{{0}} for {1}"}) {
        table->Set(std::string(kKey), broken);
        LoadoutPopupUI* screen = Open();
        ASSERT_NE(screen, nullptr);
        screen->_slotButtons[3]->_button->onClick.Emit();
        Frames(2);
        auto* confirm = ui_->IsOpened<ConfirmPopupUI>();
        ASSERT_NE(confirm, nullptr) << broken;
        EXPECT_EQ(confirm->_messageText->text, asked) << "with \"" << broken << "\"";
        ui_->Hide<ConfirmPopupUI>();
        ui_->Hide<LoadoutPopupUI>();
        Frames(30);
    }
    table->Set(std::string(kKey), kept);
}

// A text that the shown language lacks, or that holds only its key, reads in the key's Korean words,
// the words the loadout screens were written in, and never as the raw key: the paste label on the
// screen itself, and every other text that the screens and the rename popup show.
TEST_F(LoadoutScreenTest, ATextTheShownLanguageLacksReadsInItsKoreanWords) {
    const std::pair<std::string_view, std::string_view> texts[] = {
        {"loadout_paste", "붙여넣기"},
        {"loadout_unequip_all_confirm", "모든 장비, 스킬, 미니언을 해제하시겠습니까?"},
        {"loadout_unequip_chips_confirm", "장착된 모든 칩을 해제하시겠습니까?"},
        {"loadout_name_placeholder", "로드아웃 이름 입력"},
        {"loadout_name_guide", "2-20자 입력 가능"},
        {"loadout_name_length_error", "이름은 2자 이상 20자 이하로 입력해주세요."},
        {"confirm", "확인"},
    };
    LocalizationLibrary& library = LocalizationLibrary::Instance();
    ASSERT_NE(library.SelectedLocale(), "ko");
    LocalizedStringTable* table = library.GetTable(LocalizationManager::kTableName, library.SelectedLocale());
    ASSERT_NE(table, nullptr);
    for (auto [key, korean] : texts) {
        ASSERT_NE(table->Find(key), nullptr) << key;
        const std::string kept = *table->Find(key);
        for (std::string_view broken : {std::string_view(), key}) {
            table->Set(std::string(key), std::string(broken));
            EXPECT_EQ(loadout::TextOr(key), korean) << key << " as \"" << broken << "\"";
            if (key == "loadout_paste") {
                LoadoutPopupUI* screen = Open();
                ASSERT_NE(screen, nullptr);
                EXPECT_EQ(screen->_pasteButtonText->text, korean) << "the paste label";
                ui_->Hide<LoadoutPopupUI>();
                Frames(30);
            }
        }
        table->Set(std::string(key), kept);
    }
}

// A slot's default name reads whole under its number in every language: "Loadout 2" ended in an
// ellipsis where "Loadout 1" fitted, and the Japanese ロードアウト did on every tile.
TEST_F(LoadoutScreenTest, EveryDefaultSlotNameReadsWhole) {
    constexpr float kLeastTypeSize = 38;
    LoadoutPopupUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    engine::UiText& name = *screen->_slotButtons[0]->_presetNameText;
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shown = fonts.Language();
    for (std::string_view language : engine::kTextLanguages) {
        fonts.SetLanguage(language);
        const std::string word = loadout::TextIn("ui_loadout", language);
        for (int32_t slot = 1; slot <= 6; ++slot) {
            const std::string text = engine::Compose("{0} {1}", word, slot);
            const engine::TextLayout layout = LayoutIn(name, text);
            EXPECT_TRUE(!layout.truncated && layout.lines.size() == 1 && layout.size >= kLeastTypeSize)
                << language << ": " << text << " at " << layout.size;
        }
    }
    fonts.SetLanguage(shown);
}

// Every critter's name reads whole on its loadout tile in every language, at the least size or
// above: "Mortar Turtle" ran out of the tile's sides on one line.
TEST_F(LoadoutScreenTest, EveryCritterNameReadsWholeOnItsTile) {
    constexpr float kLeastTypeSize = 38;
    LoadoutPopupUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->_minionModule->_minionNameTexts.empty());
    engine::UiText& name = *screen->_minionModule->_minionNameTexts[0];
    // Shown as a worn critter shows it, whether or not this account has the critters yet.
    for (engine::Node* node = name.GetNode(); node && node != screen->GetNode(); node = node->Parent())
        node->SetActive(true);
    engine::UiLayout::RebuildNow(screen->GetNode());
    ASSERT_GT(name.GetNode()->GetComponent<engine::RectTransform>()->LocalRect().w, 0);
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    texts.LoadFolder(assets, "text");
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shown = fonts.Language();
    int names = 0;
    for (const std::string& key : texts.Keys()) {
        if (!key.starts_with("minion_name_")) continue;
        ++names;
        for (std::string_view language : engine::kTextLanguages) {
            fonts.SetLanguage(language);
            const std::string* text = texts.Find(key, language);
            ASSERT_NE(text, nullptr) << key << " " << language;
            const engine::TextLayout layout = LayoutIn(name, *text);
            const float width = name.GetNode()->GetComponent<engine::RectTransform>()->LocalRect().w;
            bool inside = true;
            for (const engine::TextLine& line : layout.lines) inside = inside && line.width <= width;
            EXPECT_TRUE(layout.fits && inside && !layout.truncated && layout.size >= kLeastTypeSize)
                << language << ": " << *text << " at " << layout.size << " in " << layout.lines.size()
                << " lines";
        }
    }
    fonts.SetLanguage(shown);
    EXPECT_GE(names, 10);
}

}  // namespace
}  // namespace cb::testing
