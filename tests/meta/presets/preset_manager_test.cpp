// The preset manager over stand-in capable managers that wear plain records: start-up and the
// stored record, the slot changes, load, paste and unequip all with their rollbacks, and the
// delayed capture of the active slot.
#include <gtest/gtest.h>

#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/records/record_json.h"
#include "engine/values/composite_format.h"
#include "meta/equipment/equipment_save_data.h"
#include "meta/minions/minion_save_data.h"
#include "meta/presets/preset_manager.h"
#include "meta/skins/skin_records.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

std::vector<std::string> g_calls;

// A manager that wears one record of type R; tests set what it fails at.
template <class R>
class FakeCapable final : public IPresetCapable {
public:
    FakeCapable(std::string_view key, engine::Node* owner) : key(key), owner(owner) {}

    std::string_view PresetTypeKey() const override { return key; }
    PresetData CapturePresetData() override {
        if (failBareCapture && Count(worn) == 0) throw std::runtime_error(key + " capture broke");
        return PresetData(std::make_shared<R>(worn));
    }
    // Answers at once; a throw fails the returned task as a manager's error would.
    engine::Task<PresetPartialResult> ApplyPresetDataAsync(PresetData data) override {
        g_calls.push_back("apply " + key);
        if (emitOnApply) changed.Emit();
        const auto* typed = std::any_cast<std::shared_ptr<R>>(&data);
        if (!typed || !*typed) return Answer(PresetPartialResult::Failure("Invalid " + key));
        if (throwOnApply)
            return engine::Task<PresetPartialResult>::FromError(
                std::make_exception_ptr(std::runtime_error(key + " broke")));
        worn = **typed;
        // As the minion manager, which always captures both of its slots.
        if constexpr (std::is_same_v<R, MinionPresetData>) worn.equippedMinionIds.resize(2);
        PresetPartialResult result;
        result.appliedCount = Count(worn);
        // As a manager whose error came after it had put the record on: one more entry missed.
        if (failOnApply) {
            result.success = false;
            result.errorMessage = key + " refused";
            result.skippedCount = 1;
            result.skippedItemNames.push_back(key + " left off");
        }
        return Answer(result);
    }
    engine::Task<> RollbackAsync(PresetData data) override {
        g_calls.push_back("rollback " + key);
        if (const auto* typed = std::any_cast<std::shared_ptr<R>>(&data)) worn = **typed;
        return engine::Task<>::Completed();
    }
    static engine::Task<PresetPartialResult> Answer(PresetPartialResult result) {
        return engine::Task<PresetPartialResult>::FromResult(std::move(result));
    }
    bool IsPresetDataEmpty(const PresetData& data) const override {
        const auto* typed = std::any_cast<std::shared_ptr<R>>(&data);
        return !typed || !*typed || Count(**typed) == 0;
    }
    engine::Signal<>& OnEquipmentStateChanged() override { return changed; }
    const engine::Object* Manager() const override { return owner; }
    static int32_t Count(const R& record);

    std::string key;
    engine::Node* owner;
    R worn;
    bool throwOnApply = false;
    bool failOnApply = false;  // reports its apply as failed, without throwing
    bool emitOnApply = false;
    bool failBareCapture = false;  // a capture of nothing worn throws
    engine::Signal<> changed;
};

template <>
int32_t FakeCapable<EquipmentPresetData>::Count(const EquipmentPresetData& record) {
    return static_cast<int32_t>(record.equippedEquipments.size());
}
template <>
int32_t FakeCapable<MinionPresetData>::Count(const MinionPresetData& record) {
    return static_cast<int32_t>(record.equippedMinionIds.size());
}
template <>
int32_t FakeCapable<HeroSkillPresetData>::Count(const HeroSkillPresetData& record) {
    return static_cast<int32_t>(record.equippedSkills.size());
}

EquipmentPresetData Wearing(const std::string& id) {
    EquipmentPresetData data;
    EquipmentItemSaveData item;
    item.equipmentId = id;
    data.equippedEquipments.push_back({0, item});
    return data;
}

class PresetManagerTest : public PlayerTest {
protected:
    PresetManagerTest() {
        g_calls.clear();
        owner = engine::Node::Create("capable");
        equipment = std::make_shared<FakeCapable<EquipmentPresetData>>("equipment", owner);
        skills = std::make_shared<FakeCapable<HeroSkillPresetData>>("heroSkill", owner);
        minions = std::make_shared<FakeCapable<MinionPresetData>>("minion", owner);
        equipment->worn = Wearing("sword");
        minions->worn.equippedMinionIds = {0, 0};
        server->SetDocument("currency", R"({"gold":1500,"gem":40,"stamina":12})");
        server->SetDocument("player", R"({"level":3,"exp":4,"totalGamePlayCount":5})");
        server->SetDocument("progress", R"({"clearedStages":["2001"]})");
    }

    void Start() {
        StartUp();
        presets = engine::Ref<PresetManager>(root->CreateManager<PresetManager>(334, false));
        presets->RegisterPresetCapable(equipment);
        presets->RegisterPresetCapable(skills);
        presets->RegisterPresetCapable(minions);
        auto init = presets->InitializeAsync();
        RunUntilDone(init);
        ASSERT_TRUE(init.Succeeded());
        g_calls.clear();
    }
    template <typename T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }
    void RunRealMs(int ms) {
        const double end = engine::Time::RealTime() + ms / 1000.0;
        while (engine::Time::RealTime() < end) Frames(1);
    }
    std::string StoredEquipment(int32_t slot) {
        const PresetSlot* preset = presets->GetPresetSlot(slot);
        const std::string* text = preset ? preset->presetDataMap.Find("equipment") : nullptr;
        return text ? *text : "";
    }

    engine::Node* owner = nullptr;
    std::shared_ptr<FakeCapable<EquipmentPresetData>> equipment;
    std::shared_ptr<FakeCapable<HeroSkillPresetData>> skills;
    std::shared_ptr<FakeCapable<MinionPresetData>> minions;
    engine::Ref<PresetManager> presets;
};

TEST_F(PresetManagerTest, ANewPlayerGetsThreePresetsWithTheLoadoutOfNowInTheFirst) {
    server->newAccount = true;
    Start();
    const auto& slots = presets->GetAllPresetSlots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(presets->UnlockedSlotIndices(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(presets->ActivePresetIndex(), 0);
    EXPECT_EQ(presets->LastUsedSlotIndex(), 0);
    EXPECT_NE(StoredEquipment(0).find("sword"), std::string::npos);
    // The hero skills wear nothing, so the capture leaves them out.
    EXPECT_FALSE(slots[0].presetDataMap.Contains("heroSkill"));
    for (int32_t slot : {1, 2}) {
        EXPECT_EQ(StoredEquipment(slot), R"({"equippedEquipments":[]})");
        EXPECT_EQ(*presets->GetPresetSlot(slot)->presetDataMap.Find("minion"), R"({"equippedMinionIds":[]})");
        EXPECT_FALSE(presets->IsSlotEmpty(slot));
    }
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Preset));
}

TEST_F(PresetManagerTest, TheStoredMapIsThreeArraysOfJsonTextsAndReadsBack) {
    Start();
    const std::string json = engine::WriteJsonText(*presets->SaveDataForTest());
    EXPECT_NE(
        json.find(R"("presetDataMap":{"keys":["equipment","minion"],"values":["{\"equippedEquipments\")"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("nulls":[])"), std::string::npos);
    auto back = engine::ReadJsonText<PresetSaveDataType>(json);
    ASSERT_EQ(back.presetSlots.size(), 3u);
    EXPECT_EQ(*back.presetSlots[0].presetDataMap.Find("equipment"), StoredEquipment(0));
    // A null key is dropped and the shorter array decides.
    auto odd = engine::ReadJsonText<PresetSlot>(
        R"({"presetDataMap":{"keys":["a",null,"c","d"],"values":["1","2","3"],"nulls":[]}})");
    EXPECT_EQ(odd.presetDataMap.size(), 2u);
    EXPECT_EQ(*odd.presetDataMap.Find("c"), "3");
}

TEST_F(PresetManagerTest, AStoredRecordLosesDuplicateSlotsAndStaleDefaultNames) {
    server->SetDocument("preset", R"({"presetSlots":[
        {"slotIndex":2,"presetName":"Preset 3"},{"slotIndex":0,"presetName":"Preset 3"},
        {"slotIndex":1,"presetName":"프리셋 2"}],
        "unlockedSlotIndices":[4,0,1,1,2,4],"lastUsedSlotIndex":1,"activePresetIndex":1})");
    Start();
    EXPECT_EQ(presets->UnlockedSlotIndices(), (std::vector<int32_t>{0, 1, 2, 4}));
    EXPECT_EQ(presets->GetPresetSlot(2)->presetName, "");
    EXPECT_EQ(presets->GetPresetSlot(0)->presetName, "Preset 3");
    EXPECT_EQ(presets->GetPresetSlot(1)->presetName, "");
    EXPECT_EQ(presets->ActivePresetIndex(), 1);
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Preset));
}

// A rename to nothing stores the shown language's word and the slot's number. The next start
// clears only the two such names that older versions stored for an unnamed loadout, "Preset 2" and
// "프리셋 2"; one made in Japanese or Chinese is a name like any other and stays.
TEST_F(PresetManagerTest, ARenameToNothingIsClearedAtTheNextStartOnlyInEnglishOrKorean) {
    LocalizationLibrary& library = LocalizationLibrary::Instance();
    const std::string shown = library.SelectedLocale();
    const struct {
        const char* language;
        bool cleared;
    } renames[] = {{"en", true}, {"ko", true}, {"ja", false}, {"zh-TW", false}};
    std::vector<std::string> generated;
    std::string stored;
    for (int32_t slot = 0; slot < 4; ++slot) {
        ASSERT_TRUE(library.SelectLocale(renames[slot].language));
        const std::string word = LocalizationManager::GetLocalizedText("ui_preset");
        ASSERT_FALSE(word.starts_with("ui_")) << renames[slot].language;
        generated.push_back(engine::Compose("{0} {1}", word, slot + 1));
        stored += engine::Compose(R"({0}{{"slotIndex":{1},"presetName":"{2}"}})", slot ? "," : "", slot,
                                  generated.back());
    }
    server->SetDocument("preset", engine::Compose(R"({{"presetSlots":[{0}]}})", stored));
    Start();
    for (int32_t slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(renames[slot].language);
        EXPECT_EQ(presets->GetPresetSlot(slot)->presetName, renames[slot].cleared ? "" : generated[slot]);
        ASSERT_TRUE(library.SelectLocale(renames[slot].language));
        EXPECT_TRUE(Await(presets->RenamePresetAsync(slot, "")));
        EXPECT_EQ(presets->GetPresetSlot(slot)->presetName, generated[slot]);
    }
    library.SelectLocale(shown);
}

// A name the player gave stays, also one that holds the default word with another number.
TEST_F(PresetManagerTest, ANameThePlayerGaveIsNotTakenForAGeneratedOne) {
    server->SetDocument("preset", R"({"presetSlots":[{"slotIndex":0,"presetName":"配置 2"},)"
                                  R"({"slotIndex":1,"presetName":"セット 2 改"}]})");
    Start();
    EXPECT_EQ(presets->GetPresetSlot(0)->presetName, "配置 2");
    EXPECT_EQ(presets->GetPresetSlot(1)->presetName, "セット 2 改");
    EXPECT_FALSE(saves->IsQueued(ESaveDataType::Preset));
}

TEST_F(PresetManagerTest, AListWithoutDuplicatesStaysUnsorted) {
    server->SetDocument("preset", R"({"presetSlots":[{"slotIndex":0}],"unlockedSlotIndices":[2,0,1]})");
    Start();
    EXPECT_EQ(presets->UnlockedSlotIndices(), (std::vector<int32_t>{2, 0, 1}));
}

TEST_F(PresetManagerTest, SlotsOpenByTheDefaultRuleUntilOneIsBought) {
    server->SetDocument("preset", R"({"presetSlots":[{"slotIndex":0}],"unlockedSlotIndices":[]})");
    Start();
    EXPECT_TRUE(presets->IsSlotUnlocked(2));
    EXPECT_FALSE(presets->IsSlotUnlocked(3));
    EXPECT_EQ(presets->GetUnlockedSlotCount(), 3);
    for (int32_t refused : {1, 10, -1}) EXPECT_FALSE(Await(presets->UnlockSlotAsync(refused))) << refused;
    EXPECT_TRUE(Await(presets->UnlockSlotAsync(5)));
    EXPECT_EQ(presets->UnlockedSlotIndices(), (std::vector<int32_t>{0, 1, 2, 5}));
    EXPECT_EQ(StoredEquipment(5), R"({"equippedEquipments":[]})");
    EXPECT_FALSE(Await(presets->SavePresetAsync(4, "closed")));
    EXPECT_EQ(presets->GetPresetSlot(4), nullptr);
}

TEST_F(PresetManagerTest, RenameStoresTheNameOrTheGeneratedOneAndNeedsAStoredPreset) {
    server->SetDocument("preset", R"({"presetSlots":[{"slotIndex":0}]})");
    Start();
    EXPECT_FALSE(Await(presets->RenamePresetAsync(1, "Open but unsaved")));
    EXPECT_TRUE(Await(presets->RenamePresetAsync(0, "<b>Boss</b>")));
    EXPECT_EQ(presets->GetPresetSlot(0)->presetName, "<b>Boss</b>");
    EXPECT_TRUE(Await(presets->RenamePresetAsync(0, "")));
    EXPECT_EQ(presets->GetPresetSlot(0)->presetName, "Preset 1");
}

TEST_F(PresetManagerTest, LoadingASlotKeepsTheOutgoingLoadoutInItsOwnSlotFirst) {
    Start();
    ASSERT_TRUE(Await(presets->UnlockSlotAsync(3)));
    equipment->worn = Wearing("axe");  // changed since slot 0 was captured
    int32_t loaded = -1, active = -1;
    presets->OnPresetLoaded.Connect(owner, [&](int32_t slot) { loaded = slot; });
    presets->OnActivePresetChanged.Connect(owner, [&](int32_t slot) { active = slot; });
    PresetApplyResult result = Await(presets->LoadPresetAsync(1));
    EXPECT_TRUE(result.success);
    EXPECT_NE(StoredEquipment(0).find("axe"), std::string::npos);
    EXPECT_TRUE(equipment->worn.equippedEquipments.empty());
    EXPECT_EQ(presets->ActivePresetIndex(), 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(active, 1);
    // Equipment first, then the others side by side.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"apply equipment", "apply heroSkill", "apply minion"}));

    g_calls.clear();
    for (int32_t invalid : {10, -1}) {
        result = Await(presets->LoadPresetAsync(invalid));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.errorMessage, "잘못된 슬롯 인덱스: " + std::to_string(invalid));
    }
    // A valid slot that was never stored takes everything off and stores nothing.
    presets->SaveDataForTest()->presetSlots.erase(presets->SaveDataForTest()->presetSlots.begin() + 3);
    result = Await(presets->LoadPresetAsync(3));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"apply equipment", "apply heroSkill", "apply minion"}));
    EXPECT_EQ(presets->ActivePresetIndex(), 3);
}

// A manager that reports its apply as failed, without throwing, has put on what it could: the
// load goes on, takes the equipment's counts and texts as they stand, drops the others' report,
// rolls nothing back and makes the slot the one in force.
TEST_F(PresetManagerTest, AManagersOwnFailureIsNotAFailureOfTheLoad) {
    Start();
    equipment->worn = Wearing("axe");
    ASSERT_TRUE(Await(presets->SavePresetAsync(1, "")));
    equipment->worn = Wearing("sword");
    equipment->failOnApply = true;
    minions->failOnApply = true;
    g_calls.clear();
    PresetApplyResult result = Await(presets->LoadPresetAsync(1));
    EXPECT_TRUE(result.success);
    EXPECT_TRUE(result.errorMessage.empty());
    EXPECT_EQ(result.appliedEquipmentCount, 1);
    EXPECT_EQ(result.skippedEquipmentCount, 1);
    EXPECT_EQ(result.skippedItemNames, std::vector<std::string>{"equipment left off"});
    EXPECT_EQ(presets->ActivePresetIndex(), 1);
    ASSERT_EQ(equipment->worn.equippedEquipments.size(), 1u);
    EXPECT_EQ(equipment->worn.equippedEquipments[0].equipment->equipmentId, "axe");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"apply equipment", "apply heroSkill", "apply minion"}));

    // The same for a paste, and for a slot that holds nothing, whose reports all count for nothing.
    ASSERT_TRUE(presets->CopyPreset(0));
    EXPECT_TRUE(Await(presets->PastePresetAsync(2)).success);
    EXPECT_EQ(presets->ActivePresetIndex(), 2);
    presets->SaveDataForTest()->presetSlots[1].presetDataMap.Clear();
    EXPECT_TRUE(Await(presets->LoadPresetAsync(1)).success);
    EXPECT_EQ(presets->ActivePresetIndex(), 1);
}

// An error that escapes a manager's apply fails the load with its message after every manager
// captured so far has been put back, the last captured first.
TEST_F(PresetManagerTest, AnErrorInAManagersApplyRollsEveryManagerBack) {
    Start();
    minions->throwOnApply = true;
    PresetApplyResult result = Await(presets->LoadPresetAsync(1));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorMessage, "minion broke");
    EXPECT_EQ(presets->ActivePresetIndex(), 0);
    ASSERT_EQ(equipment->worn.equippedEquipments.size(), 1u);
    EXPECT_EQ(equipment->worn.equippedEquipments[0].equipment->equipmentId, "sword");
    EXPECT_EQ(std::vector<std::string>(g_calls.end() - 3, g_calls.end()),
              (std::vector<std::string>{"rollback minion", "rollback heroSkill", "rollback equipment"}));
}

TEST_F(PresetManagerTest, ATextThatDoesNotReadFailsTheLoadAfterRollingBack) {
    Start();
    presets->SaveDataForTest()->presetSlots[1].presetDataMap["equipment"] = "{not json";
    PresetApplyResult result = Await(presets->LoadPresetAsync(1));
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.errorMessage.empty());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"rollback equipment"}));
}

TEST_F(PresetManagerTest, PasteRefusesWithoutACopyOrASlotAndKeepsTheTargetsName) {
    Start();
    struct Refusal {
        int32_t slot;
        std::string text;
    };
    EXPECT_EQ(Await(presets->PastePresetAsync(1)).errorMessage, "복사된 프리셋이 없습니다.");
    ASSERT_TRUE(presets->CopyPreset(0));
    for (const Refusal& r :
         {Refusal{12, "잘못된 슬롯 인덱스: 12"}, Refusal{4, "해금되지 않은 슬롯입니다: 4"}})
        EXPECT_EQ(Await(presets->PastePresetAsync(r.slot)).errorMessage, r.text);
    ASSERT_TRUE(Await(presets->RenamePresetAsync(2, "Raid")));
    equipment->worn = Wearing("bow");
    PresetApplyResult result = Await(presets->PastePresetAsync(2));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(presets->GetPresetSlot(2)->presetName, "Raid");
    EXPECT_NE(StoredEquipment(2).find("sword"), std::string::npos);
    EXPECT_EQ(equipment->worn.equippedEquipments[0].equipment->equipmentId, "sword");
    EXPECT_EQ(presets->ActivePresetIndex(), 2);
    EXPECT_TRUE(presets->HasCopiedPreset());
}

// Equipment changes that no manager reported still reach the copy of the active slot.
TEST_F(PresetManagerTest, CopyingTheActiveSlotCopiesWhatIsWornNow) {
    Start();
    equipment->worn = Wearing("hammer");
    ASSERT_TRUE(presets->CopyPreset(0));
    EXPECT_EQ(presets->GetCopiedSlotIndex(), 0);
    ASSERT_TRUE(Await(presets->PastePresetAsync(1)).success);
    EXPECT_NE(StoredEquipment(1).find("hammer"), std::string::npos);
    // An empty slot is not copied and the buffer stays.
    presets->SaveDataForTest()->presetSlots[2].presetDataMap.Clear();
    EXPECT_FALSE(presets->CopyPreset(2));
    EXPECT_EQ(presets->GetCopiedSlotIndex(), 0);
}

TEST_F(PresetManagerTest, UnequipAllStoresTheBareLoadoutAndKeepsWhatCameOffBeforeAnError) {
    Start();
    EXPECT_TRUE(Await(presets->UnequipAllAsync(0)));
    const PresetSlot* bare = presets->GetPresetSlot(0);
    EXPECT_FALSE(bare->presetDataMap.Contains("equipment"));
    EXPECT_TRUE(bare->presetDataMap.Contains("minion"));  // two zeros are still a capture
    EXPECT_FALSE(presets->IsSlotEmpty(0));

    // A manager's own reported failure is its own: everything still comes off and is stored.
    equipment->worn = Wearing("sword");
    skills->failOnApply = true;
    EXPECT_TRUE(Await(presets->UnequipAllAsync(0)));
    EXPECT_TRUE(equipment->worn.equippedEquipments.empty());
    skills->failOnApply = false;

    // An error comes out as false, and what came off before it stays off: nothing is put back.
    equipment->worn = Wearing("sword");
    skills->throwOnApply = true;
    g_calls.clear();
    EXPECT_FALSE(Await(presets->UnequipAllAsync(0)));
    EXPECT_TRUE(equipment->worn.equippedEquipments.empty());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"apply equipment", "apply heroSkill"}));
    skills->throwOnApply = false;
    EXPECT_FALSE(Await(presets->UnequipAllAsync(7)));

    // Storing the bare loadout fails: reported as false, not as an error of the task.
    equipment->failBareCapture = true;
    EXPECT_FALSE(Await(presets->UnequipAllAsync(0)));
}

TEST_F(PresetManagerTest, ABurstOfChangesLeadsToOneCaptureHalfASecondAfterTheFirst) {
    Start();
    equipment->worn = Wearing("alpha");
    equipment->changed.Emit();
    RunRealMs(100);
    equipment->worn = Wearing("omega");
    equipment->changed.Emit();
    EXPECT_EQ(StoredEquipment(0).find("omega"), std::string::npos);
    RunRealMs(450);
    EXPECT_NE(StoredEquipment(0).find("omega"), std::string::npos);
    EXPECT_FALSE(presets->IsUpdatePendingForTest());

    // During a load the events are the load's own.
    equipment->emitOnApply = true;
    ASSERT_TRUE(Await(presets->LoadPresetAsync(1)).success);
    EXPECT_FALSE(presets->IsUpdatePendingForTest());
}

// A capture after clean-up would hold no manager and wipe the active preset.
TEST_F(PresetManagerTest, CleanUpCallsOffAWaitingCapture) {
    Start();
    const std::string before = StoredEquipment(0);
    equipment->changed.Emit();
    ASSERT_TRUE(presets->IsUpdatePendingForTest());
    presets->Cleanup();
    RunRealMs(700);
    EXPECT_EQ(StoredEquipment(0), before);
}

}  // namespace
}  // namespace cb::testing
