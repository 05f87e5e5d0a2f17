// Every press on the game's screens clicks once: a button of the standard kind sounds "ButtonClick"
// itself, a screen that sounds the press in its own handler keeps a plain button, and no press
// sounds twice. Each press is made on a fresh copy of the screen, as its first press.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/bunker/progress/bunker_skill_manager.h"
#include "core/events/event_manager.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "meta/chips/chip.h"
#include "meta/equipment/ui/equipment_refine_result_payload.h"
#include "meta/equipment/ui/ranking_equipment_detail_popup.h"
#include "meta/minions/screens/minion_result_payload.h"
#include "meta/relics/ui/relic_result_popup.h"
#include "services/audio/audio_play_data.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_base.h"
#include "ui_fixture.h"

namespace cb {
namespace {

std::shared_ptr<Equipment> AnItem() {
    return std::make_shared<Equipment>(EquipmentRarity::Epic, EquipmentType::Armor, EquipmentTier::Tier3,
                                       EquipmentBonusType::ThorAttack);
}

std::shared_ptr<Chip> AChip() {
    return std::make_shared<Chip>(1, EChipRarityType::Epic, EquipmentType::Armor, std::vector<EUnitType>{},
                                  EChipEffectType::AttackPowerFlat, 5, 0, "");
}

std::vector<std::string> gHeard;
void Heard(const AudioPlayData& request) { gHeard.push_back(request.AudioPath); }
int Count(const char* sound) { return static_cast<int>(std::ranges::count(gHeard, std::string(sound))); }
int Clicks() { return Count("ButtonClick"); }
// A press sounds at most once: its click, or the tab sound that a screen plays for it instead.
int PressSounds() { return Clicks() + Count("BottomTab"); }

// A screen or a part of one; the buttons on it (by node name) that its design leaves silent; a
// button pressed first to reach a page of it (a tab); what it opens with; when given, the only
// buttons pressed (a screen whose panels are checked on their own).
struct Pressed {
    const char* templateName;
    std::vector<std::string> silent;
    const char* first = nullptr;
    UIParams params = {};
    std::vector<std::string> only = {};
};

// Silent by design: the cost label's pill, on many screens, is left a plain button; an action
// button takes its listeners from the panel that fills it, which replaces every one of them; so
// does the set-up of a skill slot, of a skin list's "all" filter, of the bunker skill popup's cost
// icon and of a clear guide row; a dim with nothing bound does nothing; the stage popup's and the
// profile's tabs sound their own tab sound, as the settings screen does when the lobby header
// opens it; a continue card's shortcut closes its list, whose closing clicks; the chosen-cards
// overview closes without a sound, and the pause's close and resume give the game back without
// one; every refine of a chip sounds its change; a beginner training day tab sounds only when it
// changes the day, and with no event running none does.
const std::vector<std::string> kSilentEverywhere = {"Pill"};
const std::vector<std::string> kChipActions = {"Equip", "Refine"};
const std::vector<std::string> kGearActions = {"Action0", "Action1"};
const std::vector<std::string> kSkillSlots = {"All", "Slot0", "Slot1", "Slot2"};
const std::vector<std::string> kDayTabs = {"Tab"};

class ScreenClicksTest : public testing::UITest {
protected:
    ScreenClicksTest() {
        testing::LoadTemplateFoldersOnce({"skins",    "bunker",  "chips",   "equipment",
                                          "minions",  "profile", "lobby",   "upgrades",
                                          "treasure", "stamina", "relics",  "quests",
                                          "battle",   "cards",   "enemies", "boot",
                                          "shop",     "patrol",  "passes",  "events/return_event"});
        EventManager::Subscribe<AudioPlayData>(GameEventType::PlaySFX, &Heard);
        EventManager::Subscribe<AudioPlayData>(GameEventType::PlaySFXUnscaled, &Heard);
    }
    ~ScreenClicksTest() override {
        EventManager::Unsubscribe<AudioPlayData>(GameEventType::PlaySFX, &Heard);
        EventManager::Unsubscribe<AudioPlayData>(GameEventType::PlaySFXUnscaled, &Heard);
    }

    // A fresh copy: a registered screen opens through the screen manager, a part of one is built
    // on the popup layer.
    engine::Node* Open(const Pressed& screen) {
        engine::Node* node = nullptr;
        if (UIBase* opened = ScreenRegistry::ShowByName(screen.templateName, screen.params)) {
            node = opened->GetNode();
        } else {
            engine::TemplateErrors errors;
            node = engine::TemplateLibrary::Main().Instantiate(screen.templateName,
                                                               ui_->LayerCanvas(eUIPosition::Popup), errors);
            for (const auto& e : errors) ADD_FAILURE() << e.ToString();
            if (node) node->SetActive(true);  // as the screen that holds it shows it
        }
        Frames(2);
        if (node && screen.first) {
            engine::Node* first = node->FindDescendant(screen.first);
            EXPECT_NE(first, nullptr) << screen.first;
            engine::PointerEvent press;
            if (first) first->GetComponent<engine::Button>()->OnPointerClick(press);
            Frames(2);
        }
        return node;
    }
    // The press may already have closed and destroyed the screen, so it is held by a handle.
    void Close(const std::string& name, const engine::Ref<engine::Node>& held) {
        if (engine::Node* node = held.Get()) {
            if (!ScreenRegistry::FindByName(name)) {
                node->Destroy();
            } else if (auto* screen = node->GetComponent<UIBase>()) {
                ui_->Hide(screen);
            }
        }
        ui_->HideAllPopups().Forget();
        Seconds(1);
    }
    static std::vector<engine::Button*> Pressable(engine::Node* root, const Pressed& screen) {
        std::vector<engine::Button*> all, buttons;
        root->GetComponentsInChildren<engine::Button>(all);
        for (engine::Button* button : all)
            if (button->GetNode()->ActiveInHierarchy() && button->IsInteractable() &&
                (screen.only.empty() ||
                 std::ranges::find(screen.only, button->GetNode()->Name()) != screen.only.end()))
                buttons.push_back(button);
        return buttons;
    }
};

TEST_F(ScreenClicksTest, EveryPressClicksOnceUnlessItsDesignLeavesItSilent) {
    const Pressed screens[] = {
        {"HeroSkinTab", {}},
        {"WeaponSkinTab", {}},
        {"UnitSkinTab", {}},
        {"HeroSkinIcon", {}},
        {"WeaponSkinIcon", {}},
        {"UnitSkinIcon", {}},
        {"BunkerSkinIcon", {}},
        {"HeroSkinDetailPopup", {"Dim"}},
        {"WeaponSkinDetailPopup", {"Dim"}},
        {"UnitSkinDetailPopup", {"Dim"}},
        {"BunkerSkinDetailPopup", {"Dim"}},
        {"HeroSkinRankUpPopup", {}},
        {"WeaponSkinRankUpPopup", {}},
        {"UnitSkinRankUpPopupUI", {}},
        {"BunkerSkinRankUpPopupUI", {}},
        {"SkillEquipPanel", {}},
        {"SkillEquipPopup", kSkillSlots},
        {"UnitSkinSkillEquipPanelUI", kSkillSlots},
        {"BunkerSkinSkillEquipPanelUI", {}},
        {"BunkerUpgradeUI", {}},
        {"BunkerUpgradeUI", {}, "SkinTab"},
        {"BunkerSkillRow", {}},
        {"BunkerSkillUpgradePopup", {"CostIcon"}, nullptr, {EBunkerSkillType::BunkerTrap}},
        {"BunkerStatsPopupUI", {}},
        {"ChipDetailPopup", kChipActions, nullptr, {AChip()}},
        {"ChipFilterPopupUI", {}},
        {"ChipRefinementPopup", {"Refine"}},
        {"CompositionCheckPopup", {}},
        {"ChipAllStatPopupUI", {}},
        {"ChipDescriptionPopup", kChipActions},
        {"ChipGachaDescriptionUI", {}},
        {"EquipmentDetailPopup", {}},
        {"EquipmentFilterPopupUI", {}},
        {"EquipmentFilterPopupLiteUI", {}},
        {"EquipmentTypeFilterPopupLiteUI", {}},
        {"EquipmentFilterLiteButton", {}},
        {"EquipmentFilterLiteAll", {}},
        {"EquipmentWorkShopPopup", kGearActions},
        {"EquipmentWorkShopPopup", kGearActions, "RefineTab"},
        {"EquipmentWorkShopPopup", kGearActions, "DismantleTab"},
        {"EquipmentWorkShopPopup", kGearActions, "PromoteTab"},
        {"EquipmentDismantleItem", {}},
        {"EquipmentEnhancementSlot", {}},
        {"EquipmentBonusStatSlot", {}},
        {"EquipmentEffectSlot", {}},
        {"EquipmentRefineResultPopup", {}, nullptr, {std::make_shared<EquipmentRefineResultPayload>()}},
        {"EquipmentResultDetailPopup", {}},
        {"AtkOverviewPopup", {}},
        {"EquipmentSlot", {}},
        {"RankingEquipmentDetailPopup",
         {},
         nullptr,
         {AnItem(), RankingEquipmentDetailPopup::ChipMap{{0, AChip()}}}},
        {"RankingEquipmentSlot", {}},
        {"ProfilePopupUI", {"Icons", "Frames"}},
        {"IconFrameChangePopupUI", {}},
        {"FrameDescriptionPopupUI", {}},
        {"MinionResultPopup", {}, nullptr, {MinionResultPayload{}}},
        {"MinionSkillIcon", {}},
        {"ClearGuidePopup", {"Row"}},
        {"PlayerInfoHUD", {"Settings"}},
        {"ItemDetailPopupUI", {}},
        {"SkinBoxDetailPopupUI", {}},
        {"SkinBoxItemCell", {}},
        {"RewardPreviewPopup", {}},
        {"SimpleTooltip", {}},
        {"AcquisitionPathRow", {}},
        {"HeroStatInfoPanel", {}},
        {"TreasureBoxListUI", {"Dim"}},
        {"TreasureBoxPreviewPopup", {}},
        {"TreasureBoxStageItem", {}},
        {"TreasureBoxDisplay", {}},
        {"StaminaPurchasePopupUI", {}},
        {"SupplyStaminaBundle", {}},
        {"RelicResultPopup", {}, nullptr, {RelicResultPayload{}}},
        {"StageInfoPopupUI", {"StageTab", "ClearListTab"}},
        {"ContentsContinueUI", {}},
        {"ContentsContinueTimelineUI", {}},
        {"ContentsContinueCard", {"Cell", "Go"}},
        {"CardUnlockPopupUI", {}},
        {"NewbieTrainingQuestItem", {}},
        {"DailyQuestItem", {"Cell"}},
        {"MembershipItemCard", {}},
        {"MembershipUI", {}},
        {"RelicDisplay", {}},
        {"RelicEquippedSlot", {}},
        {"GameUI", {}},
        {"UnitCardItem", {}},
        {"SelectedCardsInfoPanel", {"Close"}},
        {"PauseUI", {"Close", "Resume"}},
        {"EquipmentPopup",
         {},
         nullptr,
         {},
         {"Filter", "Synthesis", "HeroUpgrade", "BunkerUpgrade", "AttackOverview", "ChipStats", "Workshop"}},
        {"EquipmentPopup", {}, "EquipmentTab", {}, {"Filter", "Dismantle"}},
        {"HeroUpgradeUI", {}, nullptr, {}, {"Close", "Cards", "Stats"}},
        {"PatrolUI", {}},
        {"NewbieTrainingUI", kDayTabs},
        {"MinionMainUI", {}, nullptr, {}, {"GachaTab", "ManagementTab", "Close"}},
        {"GachaProbabilityPopup", {}},
        {"ReturnEventUI", {}, nullptr, {}, {"Close", "Missions", "Attendance"}},
    };
    for (const Pressed& screen : screens) {
        SCOPED_TRACE(screen.templateName);
        engine::Node* first = Open(screen);
        ASSERT_NE(first, nullptr);
        const size_t count = Pressable(first, screen).size();
        EXPECT_GT(count, 0u);
        if (!screen.only.empty()) EXPECT_EQ(count, screen.only.size());
        Close(screen.templateName, first);
        for (size_t i = 0; i < count; ++i) {
            const engine::Ref<engine::Node> node = Open(screen);
            ASSERT_NE(node.Get(), nullptr);
            std::vector<engine::Button*> buttons = Pressable(node.Get(), screen);
            ASSERT_LT(i, buttons.size());
            const std::string name = buttons[i]->GetNode()->Name();
            const bool silent = std::ranges::find(screen.silent, name) != screen.silent.end() ||
                                std::ranges::find(kSilentEverywhere, name) != kSilentEverywhere.end();
            gHeard.clear();
            engine::PointerEvent press;
            buttons[i]->OnPointerClick(press);
            Seconds(1);
            EXPECT_EQ(Clicks(), silent ? 0 : 1) << name;
            EXPECT_LE(PressSounds(), 1) << name;
            Close(screen.templateName, node);
        }
    }
}

// The stage popup's snake arrows sound the tab sound, not the click, on every tap: also when there
// is no second snake to page to.
TEST_F(ScreenClicksTest, TheStageArrowsSoundTheTabSoundOnEveryTap) {
    engine::Node* popup = Open({"StageInfoPopupUI", {}});
    ASSERT_NE(popup, nullptr);
    engine::Node* carousel = popup->FindDescendant("Multi");
    ASSERT_NE(carousel, nullptr);
    carousel->SetActive(true);  // as a stage with several snakes shows it
    for (const char* arrow : {"Previous", "Next"}) {
        engine::Node* node = popup->FindDescendant(arrow);
        ASSERT_NE(node, nullptr) << arrow;
        gHeard.clear();
        engine::PointerEvent press;
        node->GetComponent<engine::Button>()->OnPointerClick(press);
        Frames(2);
        EXPECT_EQ(gHeard, std::vector<std::string>{"BottomTab"}) << arrow;
    }
}

}  // namespace
}  // namespace cb
