/*
 * Builds the clear guide's rows and carries out their clicks. Opened loads the JSON data once,
 * clears leftover rows, adds two unconditional rows and up to three that depend on what the player
 * can do now, and lastly fits the list's height to the row count. The rows are clones of one
 * hidden template, held in boxQueue, which also supplies that count. Each row action hides the
 * popup first and then opens its destination through the UI manager, the screen registry or a
 * screen that is already open.
 */
#include "lobby/screens/clear_guide_popup.h"

#include "battle/screens/stage_info_popup_ui.h"
#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/assets/asset_types.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/work_shop_mode.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(ClearGuidePopup);
REGISTER_COMPONENT(ClearGuideBox);

namespace {

const bool kRegistered = [] {
    // The constant exists so that this lambda runs during static initialisation, which puts the
    // alias in place before LoadGuideData asks for kDataPath.
    ResourceManager::RegisterAlias(std::string(ClearGuidePopup::kDataPath), "tables/lobby/ClearGuideData");
    return true;
}();

// Returns null when the resource manager or the file is absent or the JSON does not parse. Opened
// keeps a good result and tries again on its next call after a null one.
std::shared_ptr<ClearGuideData> LoadGuideData() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return nullptr;
    auto file = resources->LoadResource<engine::TextAsset>(ClearGuidePopup::kDataPath, false);
    if (!file) return nullptr;
    try {
        return std::make_shared<ClearGuideData>(engine::ReadJsonText<ClearGuideData>(file->text));
    } catch (const std::exception& error) {
        engine::Log::Error("the clear guide's data could not be read: {}", error.what());
        return nullptr;
    }
}

}  // namespace

// ---- A row

void ClearGuideBox::Init(std::function<void()> onClick, const std::string& sprite, const std::string& text) {
    if (!guideBtn || !icon || !descriptionTxt) return;
    // Cleared before binding, so a second Init on the same row does not leave two handlers that
    // both fire.
    guideBtn->onClick.Clear();
    _onClick = std::move(onClick);
    guideBtn->OnClick(this, &ClearGuideBox::OnClick);
    // An empty sprite leaves the picture the row was cloned with.
    if (!sprite.empty()) icon->SetSprite(sprite);
    descriptionTxt->SetText(text);
}

void ClearGuideBox::OnClick() {
    if (_onClick) _onClick();
}

// ---- The popup

void ClearGuidePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The template is only a pattern to clone, so it stays hidden; CreateAndEnqueueBox activates
    // each copy.
    if (_boxTemplate) _boxTemplate->GetNode()->SetActive(false);
}

void ClearGuidePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Starts from the full-height layout, as the last opening may have raised the bottom edge;
    // ChangeSize sets the final value once the rows exist.
    ResetSize();
    if (!clearGuideData) clearGuideData = LoadGuideData();
    // Every row needs the data's picture and text: without them there is nothing to offer.
    if (!clearGuideData) {
        engine::Log::Error("the clear guide has no data at {}; it closes", kDataPath);
        Hide();
        return;
    }
    // Bound on each opening and cleared in Closed, so repeated openings do not stack handlers.
    if (exitButton) exitButton->OnClick(this, &ClearGuidePopup::Hide);
    // Hide empties the list but Closed does not, so rows could remain from a closing that did not
    // go through Hide.
    ClearBoxs();
    // The first two rows do not depend on the player's progress. With the three conditional ones
    // the list holds at most five, which is kMaxRows; a sixth kind of row would need that limit
    // looked at too.
    EnqueueClearList();
    EnqueueEliteStage();
    TryEnqueueEnhance();
    TryEnqueueHeroUpgrade();
    TryEnqueueUnitUpgrade();
    // Has to come after the last row is added, because it reads boxQueue's size.
    ChangeSize();
}

void ClearGuidePopup::EnqueueClearList() {
    CreateAndEnqueueBox([this] { OpenClearList(); }, clearGuideData->CLEARLIST_PATH,
                        clearGuideData->CLEARLIST_TEXT);
}

void ClearGuidePopup::EnqueueEliteStage() {
    CreateAndEnqueueBox([this] { OpenEliteStage(); }, clearGuideData->ELITESTAGE_PATH,
                        clearGuideData->ELITESTAGE_TEXT);
}

void ClearGuidePopup::EnqueueEnhance() {
    CreateAndEnqueueBox([this] { OpenEnhance(); }, clearGuideData->ENHANCE_PATH,
                        clearGuideData->ENHANCE_TEXT);
}

void ClearGuidePopup::EnqueueHeroUpgrade() {
    CreateAndEnqueueBox([this] { OpenHeroUpgrade(); }, clearGuideData->HERO_UPGRADE_PATH,
                        clearGuideData->HERO_UPGRADE_TEXT);
}

void ClearGuidePopup::EnqueueUnitUpgrade() {
    CreateAndEnqueueBox([this] { OpenUnitUpgrade(); }, clearGuideData->UNIT_UPGRADE_PATH,
                        clearGuideData->UNIT_UPGRADE_TEXT);
}

void ClearGuidePopup::TryEnqueueEnhance() {
    if (CanEnhance()) EnqueueEnhance();
}

void ClearGuidePopup::TryEnqueueHeroUpgrade() {
    if (CanHeroUpgrade()) EnqueueHeroUpgrade();
}

void ClearGuidePopup::TryEnqueueUnitUpgrade() {
    if (CanUnitUpgrade()) EnqueueUnitUpgrade();
}

void ClearGuidePopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    if (exitButton) exitButton->onClick.Clear();
}

void ClearGuidePopup::CreateAndEnqueueBox(std::function<void()> onInit, const std::string& iconPath,
                                          const std::string& text) {
    // Without a template or a parent no row is made, and the count that ChangeSize reads stays
    // lower.
    if (!_boxTemplate || !boxParent) return;
    engine::Node* row = _boxTemplate->GetNode()->Clone(boxParent.Get());
    // Each row is named after its picture, so it can be told from its siblings.
    row->SetName(iconPath);
    row->SetActive(true);
    auto* box = row->GetComponent<ClearGuideBox>();
    std::string sprite;
    // A missing picture is logged but does not drop the row: the empty sprite goes to Init, and
    // the text and the action still work.
    if (auto picture = ResourceUtility::LoadSprite(clearGuideData->CLEARGUIDE_BASE_PATH + iconPath))
        sprite = picture->path;
    else
        engine::Log::Error("the clear guide's picture {}{} is missing", clearGuideData->CLEARGUIDE_BASE_PATH,
                           iconPath);
    // Queued so that ClearBoxs can find the row later and ChangeSize can count it.
    boxQueue.emplace_back(box);
    box->Init(std::move(onInit), sprite, UIText::Get(text));
}

// A row is destroyed at the end of the frame, so one may clear the list from its own click.
void ClearGuidePopup::ClearBoxs() {
    for (engine::Ref<ClearGuideBox>& box : boxQueue)
        if (box && box->GetNode()->ActiveSelf()) box->GetNode()->Destroy();
    // The list empties at once although the nodes live until the end of the frame, so a following
    // call finds nothing to destroy twice.
    boxQueue.clear();
}

void ClearGuidePopup::Hide() {
    // The exit button, the missing-data path and every row action come through here, so the rows
    // go whichever way the player leaves.
    ClearBoxs();
    if (auto ui = UIManager::Find()) ui->Hide<ClearGuidePopup>();
}

void ClearGuidePopup::SetBottom(float bottom) {
    // The list and its background move together so that the frame keeps fitting the rows; either
    // may be absent.
    for (engine::Ref<engine::RectTransform>* rect : {&scrollView, &bgImage}) {
        if (!*rect) continue;
        // Reads the whole offset and changes only y, which keeps the left edge where the layout
        // put it.
        engine::Vec2 offset = (*rect)->spec.OffsetMin();
        offset.y = bottom;
        (*rect)->spec.SetOffsetMin(offset);
    }
}

void ClearGuidePopup::ResetSize() { SetBottom(originalBottom); }

// Fewer rows raise the list's bottom edge by a row each: two rows give 860, five give 20.
void ClearGuidePopup::ChangeSize() {
    // Converted to int so that the subtraction below is signed. Three rows give (5 - 3) * 280 + 20
    // = 580; more than five keep the bottom at 20.
    const auto rows = static_cast<int>(boxQueue.size());
    SetBottom(rows <= kMaxRows ? static_cast<float>(kMaxRows - rows) * cellSizeOfBox + originalBottom
                               : originalBottom);
}

// ---- Offers

bool ClearGuidePopup::CanEnhance() const {
    // A missing manager means no offer, as in the other two checks.
    auto equipment = Managers::Find<EquipmentManager>();
    return equipment && equipment->CheckAvailableEnhancements();
}

// An option of the current rank that is not at its limit, and the rank's price in the wallet.
bool ClearGuidePopup::CanHeroUpgrade() const {
    constexpr int32_t kHeroOptions = 3;
    auto hero = Managers::Find<HeroUpgradeManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    if (!hero || !wallet || !ContentUnlockManager::IsUnlockedNow(EContentType::UI_HeroUpgrade)) return false;
    const HeroUpgradeDataSO* rank = hero->CurrentRankData();
    if (!rank) return false;
    // The price belongs to the rank and not to an option, so one comparison serves all three. A
    // balance equal to the cost is enough, but both currencies must suffice: with costs of 100 and
    // 2, a wallet of 100 and 1 fails.
    const bool affordable = wallet->GetCurrencyAmount(ECurrencyType::Gold) >= rank->goldCost &&
                            wallet->GetCurrencyAmount(ECurrencyType::MarineKit) >= rank->marineKitCost;
    // One option below its limit is enough: counts of 5, 5 and 4 against limits of 5 still make
    // the offer.
    for (int32_t option = 0; option < kHeroOptions; ++option)
        if (hero->GetOptionUpgradeCount(hero->CurrentRankID(), option) < rank->GetMaxUpgradeCount(option) &&
            affordable)
            return true;
    return false;
}

// The battle units, the hero aside.
bool ClearGuidePopup::CanUnitUpgrade() const {
    // Only units named here are considered, so a new battle unit has to be added for the guide to
    // suggest it.
    constexpr EUnitType kUnits[] = {EUnitType::Archon,  EUnitType::Carrier,  EUnitType::Dragoon,
                                    EUnitType::DrFrost, EUnitType::Marauder, EUnitType::Templer,
                                    EUnitType::Turret,  EUnitType::Vessel,   EUnitType::Ninja,
                                    EUnitType::Thor,    EUnitType::AirMan};
    auto units = Managers::Find<UnitUpgradeManager>();
    if (!units || !ContentUnlockManager::IsUnlockedNow(EContentType::UI_UnitUpgrade)) return false;
    // Stops at the first unlocked unit that can be upgraded, since the row leads to the tab and
    // not to a particular unit.
    for (EUnitType unit : kUnits)
        if (units->IsUnitUnlocked(unit) && units->CanUpgradeUnit(unit)) return true;
    return false;
}

// ---- Row actions

void ClearGuidePopup::OpenClearList() {
    Hide();
    auto lobby = Managers::Find<LobbyUIManager>();
    auto ui = UIManager::Find();
    if (!lobby || !ui) return;
    // Null when the lobby has no stage module; the popup is then shown with empty parameters
    // instead of a stage ID.
    const StageDataSO* stage =
        lobby->GetStageModule() ? lobby->GetStageModule()->GetCurrentStageData() : nullptr;
    UIParams params;
    if (stage) params.Add(stage->stageID);
    // The switch to the clear list acts on the instance that Show returns, so it has to follow the
    // showing.
    if (StageInfoPopupUI* popup = ui->Show<StageInfoPopupUI>(params)) popup->SwitchToClearList();
}

void ClearGuidePopup::OpenEliteStage() {
    Hide();
    auto ui = UIManager::Find();
    if (!ui) return;
    // Goes through the main screen's own button action, and so does nothing further unless that
    // screen is open.
    if (LobbyMainUI* lobby = ui->IsOpened<LobbyMainUI>()) lobby->InvokeEliteStageButton();
}

void ClearGuidePopup::OpenEnhance() {
    Hide();
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment || !UIManager::Find()) return;
    // The workshop popup is given an item to work on, and the equipped shield is the one chosen
    // here.
    auto shield = equipment->GetEquippedItem(EquipmentType::Shield);
    if (!shield) return;
    ScreenRegistry::ShowByName("EquipmentWorkShopPopup", UIParams{EWorkShopMode::Enhancement, shield});
}

void ClearGuidePopup::OpenHeroUpgrade() {
    Hide();
    ScreenRegistry::ShowByName("HeroUpgradeUI");
}

void ClearGuidePopup::OpenUnitUpgrade() {
    Hide();
    auto ui = UIManager::Find();
    if (!ui) return;
    // The upgrade screen is a tab of the bottom bar, so the open bar is asked to switch instead of
    // a new screen being shown.
    if (BottomTabHUD* tabs = ui->IsOpened<BottomTabHUD>()) tabs->OpenUnitUpgradeTab();
}

}  // namespace cb
