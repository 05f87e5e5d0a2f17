// The result screen's two lists and its reveal. The reward list has a cell per acquired currency,
// generated equipment item and chip, the lucky dungeon's special box last and marked; the damage
// list a row per unit and minion, best damage per second first. The reveal is one timed sequence
// on real time (the battle's time stands still): background, emblem and texts, panel, the cells
// one by one, the rows one by one, the buttons, the membership banner.
#include "battle/screens/game_result_ui.h"
#include "battle/screens/minion_stats_display_component.h"
#include "battle/screens/result_entrance.h"
#include "battle/screens/screen_links.h"
#include "battle/screens/unit_stats_display_component.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/equipment/equipment_inventory_item.h"
#include "ui/animation/ui_tweens.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

namespace {

constexpr float kPanelPause = 0.3f, kCellPause = 0.3f, kCellStep = 0.1f, kRowPause = 0.25f, kRowStep = 0.075f;
constexpr float kButtonPause = 0.3f, kButtonGrow = 0.2f, kButtonGap = 0.05f, kBannerGrow = 0.2f;
constexpr float kCellGrow = 0.3f, kRowGrow = 0.25f;
// The same steps as kCellStep and kRowStep, in milliseconds. The sequence reserves time with the
// seconds while RevealInTurn waits with these, so each pair has to change together: 0.1 s with
// 100, 0.075 s with 75.
constexpr int kCellStepMs = 100, kRowStepMs = 75;
// The title, stage and health texts' moments from the emblem's peak: each of the six steps (a
// text's growth, then its fade) starts 0.1 s, 0.15 s, ... 0.35 s after the step before.
constexpr ResultEntrance::TextTimes kTextTimes[] = {{0.1f, 0.25f}, {0.45f, 0.7f}, {1.0f, 1.35f}};

using ResultEntrance::Hide;

// Tells cells by their component, so that other children of the scroll content neither add time to
// the reveal nor get animated.
bool CarriesRewardCell(const engine::Node* node) {
    return node->GetComponent<ItemDisplayComponent>() || node->GetComponent<EquipmentInventoryItem>() ||
           node->GetComponent<ChipInventoryItem>();
}

bool CarriesStatRow(const engine::Node* node) {
    return node->GetComponent<UnitStatsDisplayComponent>() ||
           node->GetComponent<MinionStatsDisplayComponent>();
}

}  // namespace

// ---------------------------------------------------------------- rules

bool GameResultUI::IsRandomType(ECurrencyType type) {
    // Compares the enum's numbers, both ends included: 41, 50 and 173 match, 40 and 51 do not.
    // Renumbering the currencies would silently move what these ranges cover.
    const int32_t value = static_cast<int32_t>(type);
    constexpr int32_t kRandomChipFirst = 41, kRandomChipLast = 50, kRandomGearFirst = 171,
                      kRandomGearLast = 173;
    return (value >= kRandomChipFirst && value <= kRandomChipLast) ||
           (value >= kRandomGearFirst && value <= kRandomGearLast);
}

std::optional<EUnitType> GameResultUI::GatedKitUnit(ECurrencyType type) {
    // An empty answer means that no unit gates the currency. A kit without a case here is
    // therefore listed even while its unit is locked.
    switch (type) {
        case ECurrencyType::ArchonKit:
            return EUnitType::Archon;
        case ECurrencyType::CarrierKit:
            return EUnitType::Carrier;
        case ECurrencyType::DragoonKit:
            return EUnitType::Dragoon;
        case ECurrencyType::DrFrostKit:
            return EUnitType::DrFrost;
        case ECurrencyType::MarauderKit:
            return EUnitType::Marauder;
        case ECurrencyType::TemplerKit:
            return EUnitType::Templer;
        case ECurrencyType::TurretKit:
            return EUnitType::Turret;
        case ECurrencyType::VesselKit:
            return EUnitType::Vessel;
        case ECurrencyType::MarineKit:
            return EUnitType::Marine;
        default:
            return std::nullopt;
    }
}

float GameResultUI::ButtonsStartTime(float d, int rewardCells, int damageRows, bool hasBackgroundFade,
                                     bool hasPanelFade) {
    // Follows the same clock as MakeRevealSequence, so a change to the steps there belongs here
    // too. With d = 0.5, both fades, 4 cells and 6 rows: the cells start at 0.5 + 0.3 + 0.5 = 1.3
    // s, the rows at 1.3 + 0.4 + 0.3 = 2.0 s, the buttons at 2.0 + 0.45 + 0.25 = 2.7 s.
    const float background = hasBackgroundFade ? d : 0;
    const float panel = hasPanelFade ? d : 0;
    const float rewards = background + kPanelPause + panel;
    const float rows = rewards + static_cast<float>(rewardCells) * kCellStep + kCellPause;
    return rows + static_cast<float>(damageRows) * kRowStep + kRowPause;
}

// ---------------------------------------------------------------- the reward list

void GameResultUI::BuildRewardList() {
    // A missing currency template stops the whole list, while a missing equipment or chip template
    // only leaves out the cells of that kind.
    if (!_itemScrollContent || _itemDisplayTemplate.Empty() || !_resultData) return;
    // The old cells stay among the children until the frame ends, which is why the counts and the
    // animations skip those pending destruction.
    for (engine::Node* child : _itemScrollContent->Children()) child->Destroy();
    // These lists refer to the cells just destroyed, so they are emptied before new ones are
    // added.
    _rewardItemDisplayComponents.clear();
    _rewardEquipmentInventoryItems.clear();
    _rewardChipInventoryItems.clear();
    _rewardDisplayOrder.clear();
    const GameResultData& result = *_resultData;
    for (const auto& [type, amount] : result.AcquiredItems) {
        if (amount < 1 || IsRandomType(type)) continue;
        // A kit of a unit that is still locked gets no cell; the amount in the result itself is
        // not changed.
        if (auto unit = GatedKitUnit(type); unit && !ScreenLinks::IsUnitUnlocked(*unit)) continue;
        AddCurrencyCell(type, amount, false);
    }
    // The special box's items are told from ordinary drops by identity, not by equal value.
    for (const auto& equipment : result.GeneratedEquipments)
        if (!_specialBoxPayload.equipments.contains(equipment)) AddEquipmentCell(equipment, false);
    for (const auto& chip : result.GeneratedChips)
        if (!_specialBoxPayload.chips.contains(chip)) AddChipCell(chip, false);
    // The box's currencies are tested for their amount alone; the random types and the kits of
    // locked units are not filtered out here.
    for (const auto& [type, amount] : _specialBoxPayload.currencies)
        if (amount > 0) AddCurrencyCell(type, amount, true);
    for (const auto& equipment : _specialBoxPayload.equipments) AddEquipmentCell(equipment, true);
    for (const auto& chip : _specialBoxPayload.chips) AddChipCell(chip, true);
    // A result that pays nothing (the guild raid's) shows no rewards heading over an empty row; its
    // damage list takes the room.
    const bool rewarded = CountRewardCells() > 0;
    // The same answer switches the heading and the list, so a later build that does pay something
    // turns both on again.
    if (_rewardsHeading) _rewardsHeading->SetActive(rewarded);
    _itemScrollContent->SetActive(rewarded);
}

void GameResultUI::AddCurrencyCell(ECurrencyType type, int32_t amount, bool specialBox) {
    engine::Node* node = _itemDisplayTemplate.Instantiate(_itemScrollContent.Get());
    auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
    if (!cell) return;
    // Hidden from its creation, so that the cell does not show before its turn in the reveal.
    Hide(node);
    cell->SetupItem(type, amount, ItemDisplayComponent::LoadCurrencyData(type));
    // The click is answered by this screen's handler, connected next, so the cell's own popup is
    // switched off.
    cell->_showDetailPopupOnClick = false;
    cell->OnItemClicked.Connect(this, &GameResultUI::ShowItemDetailPopup);
    if (specialBox) cell->SetSpecialBoxEffect(true);
    _rewardItemDisplayComponents.emplace_back(cell);
    // The three typed lists lose the order between the kinds; this one keeps every cell's node in
    // the order in which it was added.
    _rewardDisplayOrder.emplace_back(node);
}

void GameResultUI::AddEquipmentCell(const std::shared_ptr<Equipment>& equipment, bool specialBox) {
    if (_equipmentInventoryItemTemplate.Empty()) return;
    engine::Node* node = _equipmentInventoryItemTemplate.Instantiate(_itemScrollContent.Get());
    auto* cell = node ? node->GetComponent<EquipmentInventoryItem>() : nullptr;
    if (!cell) return;
    Hide(node);
    cell->Initialize(equipment, false);
    cell->OnItemClicked.Connect(this, &GameResultUI::ShowEquipmentDetailPopup);
    cell->SetSpecialBoxEffect(specialBox);
    _rewardEquipmentInventoryItems.emplace_back(cell);
    _rewardDisplayOrder.emplace_back(node);
}

void GameResultUI::AddChipCell(const std::shared_ptr<Chip>& chip, bool specialBox) {
    if (_chipInventoryItemTemplate.Empty()) return;
    engine::Node* node = _chipInventoryItemTemplate.Instantiate(_itemScrollContent.Get());
    auto* cell = node ? node->GetComponent<ChipInventoryItem>() : nullptr;
    if (!cell) return;
    Hide(node);
    cell->Initialize(chip, true, false);
    cell->OnChipClicked.Connect(this, &GameResultUI::ShowChipDetailPopup);
    cell->SetSpecialBoxEffect(specialBox);
    _rewardChipInventoryItems.emplace_back(cell);
    _rewardDisplayOrder.emplace_back(node);
}

// ---------------------------------------------------------------- the damage list

void GameResultUI::BuildDamageList() {
    if (!_unitStatsScrollContent || _unitStatsDisplayTemplate.Empty() || !_resultData) return;
    for (engine::Node* child : _unitStatsScrollContent->Children()) child->Destroy();
    const GameResultData& result = *_resultData;

    // Copied into a vector so that the order can change without touching the result, which is
    // const here.
    std::vector<std::pair<EUnitType, std::shared_ptr<UnitDamageStats>>> units(result.UnitStats.begin(),
                                                                              result.UnitStats.end());
    // An entry without stats counts as 0 damage per second instead of being read through a null
    // pointer. The minions' sort below uses the same rule.
    auto rate = [](const auto& entry) { return entry.second ? entry.second->DamagePerSecond : 0.0f; };
    // Equal rates keep the order they had in the result: with A 30, B 50 and C 30 the rows are B,
    // A, C.
    engine::StableSort(units, [&](const auto& a, const auto& b) { return rate(a) > rate(b); });
    for (const auto& [unit, stats] : units) {
        engine::Node* node = _unitStatsDisplayTemplate.Instantiate(_unitStatsScrollContent.Get());
        auto* row = node ? node->GetComponent<UnitStatsDisplayComponent>() : nullptr;
        if (!row) continue;
        Hide(node);
        row->SetupUnitStats(unit, stats, ScreenLinks::GetUnitSelectionCount(unit), false);
    }
    // The Ark's result lists units only, and so does a screen without a minion template.
    if (_gameModeType == GameModeType::Ark || _minionStatsDisplayTemplate.Empty()) return;
    std::vector<std::pair<int32_t, std::shared_ptr<MinionDamageStats>>> minions(result.MinionStats.begin(),
                                                                                result.MinionStats.end());
    engine::StableSort(minions, [&](const auto& a, const auto& b) { return rate(a) > rate(b); });
    // The minion rows go into the same scroll content after the units, so the two groups are
    // sorted apart and never mixed.
    for (const auto& [id, stats] : minions) {
        engine::Node* node = _minionStatsDisplayTemplate.Instantiate(_unitStatsScrollContent.Get());
        auto* row = node ? node->GetComponent<MinionStatsDisplayComponent>() : nullptr;
        if (!row) continue;
        Hide(node);
        row->Setup(id, stats);
    }
}

// ---------------------------------------------------------------- the reveal

int GameResultUI::CountRewardCells() const {
    int count = 0;
    if (!_itemScrollContent) return 0;
    // Children waiting for their destruction at the frame's end are not counted.
    for (const engine::Node* child : _itemScrollContent->Children())
        if (!child->IsDestroyPending() && CarriesRewardCell(child)) ++count;
    return count;
}

void GameResultUI::StartReveal() {
    // An earlier reveal is stopped, so that its remaining steps do not run along with the new
    // ones.
    if (_showSequence) _showSequence->Kill();
    if (_resultPanel) _resultPanel->SetActive(true);
    // The tweens start from the present scale and alpha, so everything is set to its hidden state
    // before the sequence can play.
    HideBeforeReveal();
    _showSequence = MakeRevealSequence();
}

// Everything the reveal brings in starts hidden or at zero scale, the buttons untouchable: held
// for their entrance, not disabled, so they grow in drawn as they will stand.
void GameResultUI::HideBeforeReveal() {
    for (const auto& text : {_resultTitleText, _stageNameText, _baseHealthText})
        if (text) Hide(text->GetNode());
    if (_resultPanelCanvasGroup) _resultPanelCanvasGroup->alpha = 0;
    if (_successOverlay) {
        _successOverlay->SetLocalScale(0);
        // Both overlays lose their size but only the one that fits the outcome is active.
        // AnimateEmblemAndTexts chooses by the same flag, and the two choices have to agree.
        _successOverlay->SetActive(_isCleared);
    }
    if (_failureOverlay) {
        _failureOverlay->SetLocalScale(0);
        _failureOverlay->SetActive(!_isCleared);
    }
    if (_vipBanner) _vipBanner->SetLocalScale(0);
    SetupVipBanner();
    for (const auto& button : {_continueButton, _doubleRewardButton, _raceTowerNextStageButton}) {
        if (!button) continue;
        // AnimateButtons gives an inactive tower button no entrance, so a hold placed on it here
        // would not be released there.
        if (button == _raceTowerNextStageButton && !button->GetNode()->ActiveSelf()) continue;
        button->GetNode()->SetLocalScale(0);
        button->HoldForEntrance(true);
    }
}

// The background, the emblem and texts, the panel, the reward cells one by one, the damage rows
// one by one, the buttons and the membership banner, each after the last.
engine::Sequence* GameResultUI::MakeRevealSequence() {
    const float d = _animationDuration;
    // The counts are taken once and fix the times of all later steps, so both lists have to be
    // built before StartReveal. A cell added afterwards would not push the rows back.
    const int cells = CountRewardCells();
    const int rows =
        _unitStatsScrollContent
            ? static_cast<int>(std::count_if(
                  _unitStatsScrollContent->Children().begin(), _unitStatsScrollContent->Children().end(),
                  [](const engine::Node* n) { return !n->IsDestroyPending() && CarriesStatRow(n); }))
            : 0;
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->SetUnscaled(true);
    // The start of the next step. A missing background or panel group adds no time, as in
    // ButtonsStartTime.
    float at = 0;
    if (_backgroundCanvasGroup) {
        sequence->Insert(at, UiTweens::GroupAlpha(_backgroundCanvasGroup.Get(), 1, d));
        at += d;
    }
    // The panel does not wait for the texts. It starts 0.3 s after this call, while the last
    // text's fade ends 0.25 + 1.35 + 0.2 = 1.8 s after it when there is an emblem.
    sequence->InsertCallback(at, this, [this] { AnimateEmblemAndTexts(); });
    at += kPanelPause;
    if (_resultPanelCanvasGroup) {
        sequence->Insert(at, UiTweens::GroupAlpha(_resultPanelCanvasGroup.Get(), 1, d));
        at += d;
    }
    // The cells run in a task of their own that the sequence does not wait for; the next line only
    // reserves their time. Five cells get 0.5 + 0.3 = 0.8 s, and the last starts at about 0.4 s
    // and is full size at 0.7 s, just before the rows begin.
    sequence->InsertCallback(at, this, [this] { AnimateCellsAsync().Forget(); });
    at += static_cast<float>(cells) * kCellStep + kCellPause;
    sequence->InsertCallback(at, this, [this] { AnimateRowsAsync().Forget(); });
    at += static_cast<float>(rows) * kRowStep + kRowPause;
    // The reserved time outlasts the rows as well: with four, the last is done at about 0.225 +
    // 0.25 = 0.475 s, and the buttons start at 0.3 + 0.25 = 0.55 s.
    sequence->InsertCallback(at, this, [this] { AnimateButtons(); });
    at += kButtonPause;
    // The banner's start is fixed at 0.3 s after the buttons begin, however many there are, so it
    // can overlap the second or third button's growth.
    if (_vipBanner) sequence->Insert(at, ResultEntrance::GrowIn(_vipBanner.Get(), kBannerGrow));
    return sequence;
}

void GameResultUI::AnimateEmblemAndTexts() {
    // The texts are matched to kTextTimes by position: title, stage, health. A missing one is
    // passed as null and keeps its place.
    ResultEntrance::PlayEmblemAndTexts(this, _isCleared ? _successOverlay.Get() : _failureOverlay.Get(),
                                       {_resultTitleText.Get(), _stageNameText.Get(), _baseHealthText.Get()},
                                       kTextTimes);
}

engine::Task<> GameResultUI::AnimateCellsAsync() {
    // Gathered when the step fires, in the order of the children, which is the order in which the
    // cells appear.
    std::vector<engine::Ref<engine::Node>> cells;
    if (_itemScrollContent)
        for (engine::Node* child : _itemScrollContent->Children())
            if (!child->IsDestroyPending() && CarriesRewardCell(child)) cells.emplace_back(child);
    // The screen's destroy token ends the stepping when the screen goes away between two cells.
    co_await ResultEntrance::RevealInTurn(std::move(cells), kCellGrow, kCellStepMs, DestroyToken());
}

engine::Task<> GameResultUI::AnimateRowsAsync() {
    std::vector<engine::Ref<engine::Node>> rows;
    if (_unitStatsScrollContent)
        for (engine::Node* child : _unitStatsScrollContent->Children())
            if (!child->IsDestroyPending() && CarriesStatRow(child)) rows.emplace_back(child);
    // The rows share the cells' stepping but come faster, 75 ms apart with 0.25 s of growth, so
    // several are growing at once.
    co_await ResultEntrance::RevealInTurn(std::move(rows), kRowGrow, kRowStepMs, DestroyToken());
}

void GameResultUI::EndButtonEntrance(engine::Button* button) {
    // The callback runs after the growth, and the button may be gone by then.
    if (!button) return;
    button->HoldForEntrance(false);
    button->interactable = true;
}

void GameResultUI::AnimateButtons() {
    // A second sequence, built only when this step fires, so that the buttons' active state is
    // read now and not when the reveal was planned. With all three shown they are full size at
    // 0.2, 0.45 and 0.7 s.
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->SetUnscaled(true);
    if (_continueButton) {
        sequence->Append(engine::Tweens::ScaleTo(_continueButton->GetNode(), {1, 1}, kButtonGrow)
                             ->SetEase(engine::Ease::OutBack));
        // The button is released only at full size, so a tap during its growth does not count.
        sequence->AppendCallback(this, [this] { EndButtonEntrance(_continueButton.Get()); });
    }
    // An inactive button takes neither its growth nor its gap, so the next one moves up by 0.25 s.
    if (_doubleRewardButton && _doubleRewardButton->GetNode()->ActiveSelf()) {
        sequence->AppendInterval(kButtonGap);
        sequence->Append(engine::Tweens::ScaleTo(_doubleRewardButton->GetNode(), {1, 1}, kButtonGrow)
                             ->SetEase(engine::Ease::OutBack));
        sequence->AppendCallback(this, [this] {
            // EndButtonEntrance would make this button interactable in any case. Here only the
            // hold is lifted, and UpdateDoubleRewardButton is left to settle its state.
            if (_doubleRewardButton) _doubleRewardButton->HoldForEntrance(false);
            UpdateDoubleRewardButton();
        });
    }
    if (_raceTowerNextStageButton && _raceTowerNextStageButton->GetNode()->ActiveSelf()) {
        sequence->AppendInterval(kButtonGap);
        sequence->Append(engine::Tweens::ScaleTo(_raceTowerNextStageButton->GetNode(), {1, 1}, kButtonGrow)
                             ->SetEase(engine::Ease::OutBack));
        sequence->AppendCallback(this, [this] { EndButtonEntrance(_raceTowerNextStageButton.Get()); });
    }
}

}  // namespace cb
