/*
 * Draws one level of a pass and handles the taps on it. A setup call stores a copy of one table
 * row and goes through Bind, which copies the progress record, finds the manager and redraws;
 * UpdateProgress enters the same redraw with a newer record. The redraw needs both a row and a
 * record, and it rebuilds the paid reward cells from nothing. Claimed marks are read from the
 * copied record, while claims and the question of what can be claimed go to the manager. Taps on
 * the free reward end in a chip choice, a claim with its popup, or the detail popup.
 */
#include "meta/passes/screens/battle_pass_item_component.h"

#include "core/assets/resource_utility.h"
#include "core/assets/sprite.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_reward_claim_result.h"
#include "meta/passes/reward_item_component.h"
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_module_art_map.h"
#include "modes/vanguard/vanguard_module_service.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(BattlePassItemComponent, "_levelText", "_topGaugeBackground", "_topGaugeFill",
                   "_bottomGaugeBackground", "_bottomGaugeFill", "_levelBoxLock", "_levelBoxUnLock",
                   "_firstRewardContainer", "_firstRewardIcon", "_firstRewardRarityBackground",
                   "_firstRewardAmountText", "_firstRewardButton", "_firstRewardClaimableOverlay",
                   "_firstRewardClaimedOverlay", "_secondRewardContainer", "_thirdRewardContainer",
                   "_levelNotReachedOverlay");

namespace {

constexpr std::string_view kItemDetailPopup = "ItemDetailPopupUI";
constexpr const char* kRewardTitle = "battlepass_reward_title";

}  // namespace

// ---------------------------------------------------------------- life

void BattlePassItemComponent::Awake() {
    // Connected once for the component's life, not per bind: the handler reads _battlePassTypeID
    // and _level at the moment of the tap, so binding the item to another level needs no new
    // connection.
    if (_firstRewardButton)
        _firstRewardButton->OnClick(this, &BattlePassItemComponent::OnRewardButtonClicked);
    _currencyDataList = RewardClaimPopupUI::LoadPackedCurrencyRows();
    // UpdateDisplay does nothing without a record, so this hidden, locked look is what an item
    // shows when its first bind comes with a null record.
    for (const auto* gauge :
         {&_topGaugeBackground, &_topGaugeFill, &_bottomGaugeBackground, &_bottomGaugeFill})
        SetShown(*gauge, false);
    // The two boxes are alternatives and are switched as a pair. With one of them unset neither is
    // touched, here and in UpdateGaugeState.
    if (_levelBoxLock && _levelBoxUnLock) {
        SetShown(_levelBoxLock, true);
        SetShown(_levelBoxUnLock, false);
    }
    if (_firstRewardClaimableOverlay) _firstRewardClaimableOverlay->SetActive(false);
    if (_firstRewardClaimedOverlay) _firstRewardClaimedOverlay->SetActive(false);
}

// Clears the button's whole click list, so handlers that others connected to this button go as
// well.
void BattlePassItemComponent::OnDestroy() {
    if (_firstRewardButton) _firstRewardButton->onClick.Clear();
    DestroyRewardCells();
}

// Switches the image's node, not just its picture, so whatever hangs below that node is hidden or
// shown with it. An unset image is skipped, which lets a template leave out parts.
void BattlePassItemComponent::SetShown(const engine::Ref<engine::UiImage>& image, bool on) {
    if (image) image->GetNode()->SetActive(on);
}

// ---------------------------------------------------------------- binding

void BattlePassItemComponent::Bind(const std::string& passTypeId, int32_t level,
                                   const BattlePassProgressSaveData* progress) {
    _battlePassTypeID = passTypeId;
    _level = level;
    // The record is copied, so later changes in the manager's record stay unseen until the owner
    // hands it over again or a cell reports a claim. A null record drops the copy, and
    // UpdateDisplay then returns early and leaves what is already drawn.
    _battlePassProgress = progress ? std::make_shared<BattlePassProgressSaveData>(*progress) : nullptr;
    // Looked up before the redraw, which asks the manager for the pass's highest level and for
    // what can be claimed.
    _battlePassManager = Managers::Find<BattlePassManager>();
    UpdateDisplay();
}

// The seven overloads differ only in the row type. Each empties the old row first, so that one row
// pointer at most is set, then copies the table row, so the caller's row need not outlive the
// call, and binds last because Bind draws at once.
void BattlePassItemComponent::SetupBattlePassItem(const std::string& passTypeId, int32_t level,
                                                  const DailyBattlePassSO& row,
                                                  const BattlePassProgressSaveData* progress) {
    ClearRow();
    _dailyBattlePassData = std::make_unique<DailyBattlePassSO>(row);
    Bind(passTypeId, level, progress);
}

void BattlePassItemComponent::SetupBattlePassItem(const std::string& passTypeId, int32_t level,
                                                  const HordeBattlePassSO& row,
                                                  const BattlePassProgressSaveData* progress) {
    ClearRow();
    _hordeBattlePassData = std::make_unique<HordeBattlePassSO>(row);
    Bind(passTypeId, level, progress);
}

void BattlePassItemComponent::SetupBattlePassItem(const std::string& passTypeId, int32_t level,
                                                  const SkinBattlePassSO& row,
                                                  const BattlePassProgressSaveData* progress) {
    ClearRow();
    _skinBattlePassData = std::make_unique<SkinBattlePassSO>(row);
    Bind(passTypeId, level, progress);
}

void BattlePassItemComponent::SetupBattlePassItem(const std::string& passTypeId, int32_t level,
                                                  const MinionPassDataSO& row,
                                                  const BattlePassProgressSaveData* progress) {
    ClearRow();
    _minionBattlePassData = std::make_unique<MinionPassDataSO>(row);
    Bind(passTypeId, level, progress);
}

void BattlePassItemComponent::SetupBattlePassItem(const std::string& passTypeId, int32_t level,
                                                  const LevelBattlePassSO& row,
                                                  const BattlePassProgressSaveData* progress) {
    ClearRow();
    _levelBattlePassData = std::make_unique<LevelBattlePassSO>(row);
    Bind(passTypeId, level, progress);
}

void BattlePassItemComponent::SetupBattlePassItem(const std::string& passTypeId, int32_t level,
                                                  const ArkPassDataSO& row,
                                                  const BattlePassProgressSaveData* progress) {
    ClearRow();
    _arkBattlePassData = std::make_unique<ArkPassDataSO>(row);
    Bind(passTypeId, level, progress);
}

void BattlePassItemComponent::SetupBattlePassItem(const std::string& passTypeId, int32_t level,
                                                  const VanguardPassDataSO& row,
                                                  const BattlePassProgressSaveData* progress) {
    ClearRow();
    _vanguardBattlePassData = std::make_unique<VanguardPassDataSO>(row);
    Bind(passTypeId, level, progress);
}

// Drops the row data only. Cells made from the old row stay until UpdateRewardDisplay or OnDestroy
// removes them.
void BattlePassItemComponent::ClearRow() {
    _dailyBattlePassData.reset();
    _levelBattlePassData.reset();
    _hordeBattlePassData.reset();
    _skinBattlePassData.reset();
    _arkBattlePassData.reset();
    _minionBattlePassData.reset();
    _vanguardBattlePassData.reset();
}

// A new kind of pass needs its pointer here, in ClearRow, in FreeReward and in
// UpdateRewardDisplay. If it is missing here, UpdateDisplay returns before drawing anything.
bool BattlePassItemComponent::HasRow() const {
    return _dailyBattlePassData || _levelBattlePassData || _hordeBattlePassData || _skinBattlePassData ||
           _arkBattlePassData || _minionBattlePassData || _vanguardBattlePassData;
}

// The pointer is borrowed from the row's owner and is good until the next ClearRow. Level, Ark and
// vanguard rows give null, and UpdateRewardDisplay handles those in branches of their own.
const PassLevelRowSO* BattlePassItemComponent::ThresholdRow() const {
    if (_dailyBattlePassData) return _dailyBattlePassData.get();
    if (_hordeBattlePassData) return _hordeBattlePassData.get();
    if (_skinBattlePassData) return _skinBattlePassData.get();
    if (_minionBattlePassData) return _minionBattlePassData.get();
    return nullptr;
}

// The row stays bound and only the record changes. UpdateDisplay makes new cells, so the loop
// below runs over those and not over the ones shown before the call.
void BattlePassItemComponent::UpdateProgress(const BattlePassProgressSaveData* progress) {
    _battlePassProgress = progress ? std::make_shared<BattlePassProgressSaveData>(*progress) : nullptr;
    UpdateDisplay();
    if (!_battlePassProgress) return;
    for (const auto& [track, cells] : _rewardItems)
        for (const auto& cell : cells)
            if (cell) cell->UpdateRewardStatus(*_battlePassProgress);
}

// ---------------------------------------------------------------- drawing

void BattlePassItemComponent::UpdateDisplay() {
    // The drawing steps below read _battlePassProgress without a check of their own, so this guard
    // has to stay in front of them.
    if (!HasRow() || !_battlePassProgress) return;
    UpdateLevelInfo();
    UpdateGaugeState();
    UpdateRewardDisplay();
    UpdateInteractability();
}

// A level pass row shows the player level that earns it; its claims count in internal levels.
void BattlePassItemComponent::UpdateLevelInfo() {
    if (!_levelText) return;
    _levelText->SetText(engine::Compose("{0}", _levelBattlePassData ? _levelBattlePassData->level : _level));
}

// Each row draws half of the line on either side of its box. With the pass at level 5, row 5 has
// its top half filled, its bottom half empty and its box open, and row 6 is still empty. At level
// 6 the bottom of row 5 and the top of row 6 fill together, so the joint between two rows never
// shows half filled.
void BattlePassItemComponent::UpdateGaugeState() {
    const int32_t current = _battlePassProgress->currentLevel;
    // The highest level comes from the manager. Without a manager or a pass id the row counts as a
    // middle one and keeps its bottom half.
    const bool isLast = _battlePassManager && !_battlePassTypeID.empty() &&
                        _level >= _battlePassManager->GetMaxLevel(_battlePassTypeID);
    bool topBack = true, topFill = false, bottomBack = true, bottomFill = false, reached = false;
    // Nothing lies above level 1, so its top half goes. Its bottom half fills from level 2 on, the
    // same rule as current > _level in a middle row.
    if (_level == 1) {
        topBack = false;
        bottomFill = current >= 2;
        reached = current >= 1;
    } else if (isLast) {
        bottomBack = false;
        topFill = reached = current >= _level;
    } else {
        topFill = reached = current >= _level;
        bottomFill = current > _level;
    }
    SetShown(_topGaugeBackground, topBack);
    // A fill shows only together with its background, so the row at an end of the line cannot
    // leave a loose fill behind.
    SetShown(_topGaugeFill, topBack && topFill);
    SetShown(_bottomGaugeBackground, bottomBack);
    SetShown(_bottomGaugeFill, bottomBack && bottomFill);
    if (_levelBoxLock && _levelBoxUnLock) {
        SetShown(_levelBoxUnLock, reached);
        SetShown(_levelBoxLock, !reached);
    }
}

void BattlePassItemComponent::UpdateRewardDisplay() {
    // The cells are rebuilt on each redraw. Without this step a second redraw would add a second
    // set beside the first.
    DestroyRewardCells();
    if (_levelBattlePassData) {
        const LevelBattlePassSO& row = *_levelBattlePassData;
        ShowFreeReward(row.firstRewardType, row.firstRewardValue);
        // A level pass row carries lists for its second track, so several cells can stand in one
        // container. It has no third track, and that container is hidden.
        CreateDynamicRewards(1, _secondRewardContainer.Get(), row.secondRewardType, row.secondRewardValue);
        if (_thirdRewardContainer) _thirdRewardContainer->SetActive(false);
    } else if (const PassLevelRowSO* threshold = ThresholdRow()) {
        const PassLevelRowSO& row = *threshold;
        ShowFreeReward(row.firstRewardType, row.firstRewardValue);
        // The braces wrap the single reward in lists of one, so that the list version serves these
        // passes too.
        CreateDynamicRewards(1, _secondRewardContainer.Get(), {row.secondRewardType},
                             {row.secondRewardValue});
        CreateDynamicRewards(2, _thirdRewardContainer.Get(), {row.thirdRewardType}, {row.thirdRewardValue});
    } else if (_arkBattlePassData) {
        const ArkPassDataSO& row = *_arkBattlePassData;
        ShowFreeReward(row.firstRewardType, row.firstRewardValue);
        auto ark = Managers::Find<ArkManager>();
        const std::tuple<int32_t, engine::Node*, int32_t, ECurrencyType, int32_t> tracks[] = {
            {1, _secondRewardContainer.Get(), row.secondSlotModuleId, row.secondRewardType,
             row.secondRewardValue},
            {2, _thirdRewardContainer.Get(), row.thirdSlotModuleId, row.thirdRewardType,
             row.thirdRewardValue}};
        for (const auto& [track, container, moduleId, type, amount] : tracks) {
            // A slot gives a module when its id is positive and the Ark manager knows it.
            // Otherwise, also with no manager, the slot's currency and amount are drawn in its
            // place.
            if (moduleId > 0 && ark && ark->GetModuleData(moduleId))
                CreateModuleRewards(track, container, moduleId, 1);
            else
                CreateDynamicRewards(track, container, {type}, {amount});
        }
    } else if (_vanguardBattlePassData) {
        const VanguardPassDataSO& row = *_vanguardBattlePassData;
        auto vanguard = Managers::Find<VanguardManager>();
        VanguardModuleService* modules = vanguard ? vanguard->ModuleService() : nullptr;
        // Track 0 is in the table here, unlike in the Ark branch: a vanguard row may give a module
        // on the free track, which then becomes a cell in the first container.
        const std::tuple<int32_t, engine::Node*, int32_t, ECurrencyType, int32_t> tracks[] = {
            {0, _firstRewardContainer.Get(), row.firstSlotModuleId, row.firstRewardType,
             row.firstRewardValue},
            {1, _secondRewardContainer.Get(), row.secondSlotModuleId, row.secondRewardType,
             row.secondRewardValue},
            {2, _thirdRewardContainer.Get(), row.thirdSlotModuleId, row.thirdRewardType,
             row.thirdRewardValue}};
        for (const auto& [track, container, moduleId, type, amount] : tracks) {
            // An id below 1, an absent service and an unknown module all end in null, which
            // selects the currency reward below.
            const VanguardModuleDataSO* module =
                moduleId >= 1 && modules ? modules->GetModuleData(moduleId) : nullptr;
            if (module)
                CreateVanguardModuleReward(track, container, module);
            else if (track == 0)
                ShowFreeReward(type, amount);
            else
                CreateDynamicRewards(track, container, {type}, {amount});
        }
    }
}

// An amount below 1 means the level has no free reward, and the whole container is hidden. The
// claimed mark is set here, the claimable one in UpdateInteractability.
void BattlePassItemComponent::ShowFreeReward(ECurrencyType type, int32_t amount) {
    if (!_firstRewardContainer) return;
    if (amount < 1) {
        _firstRewardContainer->SetActive(false);
        return;
    }
    _firstRewardContainer->SetActive(true);
    DrawFreeRewardPicture(type);
    if (_firstRewardAmountText) _firstRewardAmountText->SetText(std::to_string(amount));
    if (_firstRewardClaimedOverlay) _firstRewardClaimedOverlay->SetActive(IsRewardClaimed(0));
}

void BattlePassItemComponent::DrawFreeRewardPicture(ECurrencyType type) {
    if (!_firstRewardIcon) return;
    const CurrencyDataSO* row = nullptr;
    // The first row of the currency type wins; it supplies both the icon path and the rarity for
    // the frame.
    if (_currencyDataList)
        for (const CurrencyDataSO& candidate : *_currencyDataList)
            if (candidate.currencyType == type) {
                row = &candidate;
                break;
            }
    // A missing row, an empty path or a failed load leaves the icon as it was. The rarity frame
    // below is hidden in those cases instead, since an old frame would state a wrong rarity.
    if (row && !row->iconPath.empty())
        if (std::optional<Sprite> icon = ResourceUtility::LoadSprite(row->iconPath)) {
            _firstRewardIcon->sprite = icon->path;
            _firstRewardIcon->color = engine::Color::White();
        }
    if (!_firstRewardRarityBackground) return;
    std::optional<Sprite> frame;
    if (row) {
        const std::string path = ResourceUtility::GetChipRarityFramePath(row->rarity);
        if (!path.empty()) frame = ResourceUtility::LoadSprite(path);
    }
    if (frame) _firstRewardRarityBackground->sprite = frame->path;
    SetShown(_firstRewardRarityBackground, frame.has_value());
}

// The template may wrap the cell (to size it in a row of cells): its root is what goes.
RewardItemComponent* BattlePassItemComponent::MakeCell(engine::Node* container, int32_t trackIndex) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_rewardCellTemplate, container);
    // The component is looked for below the root as well, because the template may wrap it.
    auto* cell = node ? node->GetComponentInChildren<RewardItemComponent>(true) : nullptr;
    // A template without the component would leave a useless node in the container, so it is
    // removed and the caller gets null.
    if (node && !cell) node->Destroy();
    // Roots are kept in the order they are made. CreateDynamicRewards counts on the last one
    // belonging to the cell it has just received.
    if (cell) _rewardCellRoots.emplace_back(node);
    return cell;
}

// Makes one cell for each type and amount at the same position, up to the shorter list. A cell's
// reward index is its position in the lists, not its count: amounts 5, 0, 3 give two cells, with
// indexes 0 and 2, so an index still points at the same table entry after a gap.
void BattlePassItemComponent::CreateDynamicRewards(int32_t trackIndex, engine::Node* container,
                                                   const std::vector<ECurrencyType>& types,
                                                   const std::vector<int32_t>& amounts) {
    if (!container || _rewardCellTemplate.empty()) return;
    // Only an empty list hides the container. A list whose amounts are all 0 leaves it shown with
    // no cell in it.
    if (types.empty() || amounts.empty()) {
        container->SetActive(false);
        return;
    }
    container->SetActive(true);
    auto& cells = _rewardItems[trackIndex];
    const size_t pairs = std::min(types.size(), amounts.size());
    for (size_t i = 0; i < pairs; ++i) {
        if (amounts[i] <= 0) continue;
        RewardItemComponent* cell = MakeCell(container, trackIndex);
        if (!cell) continue;
        _rewardCellRoots.back()->SetName(engine::Compose("Reward_{0}", i));
        cell->SetupRewardItem(_battlePassTypeID, _level, trackIndex, static_cast<int32_t>(i), types[i],
                              amounts[i]);
        cell->OnRewardItemClicked.Connect(this, &BattlePassItemComponent::OnDynamicRewardItemClicked);
        cell->OnRewardClaimed.Connect(this, &BattlePassItemComponent::OnRewardItemClaimed);
        // The cell learns its pass, level and track in SetupRewardItem first, then gets the record
        // to judge its state by.
        cell->UpdateRewardStatus(_battlePassProgress.get());
        cells.emplace_back(cell);
    }
}

// Makes a single cell that carries the count, not one cell per module. An unknown module hides the
// container, while a count of 0 or less leaves it shown and empty.
void BattlePassItemComponent::CreateModuleRewards(int32_t trackIndex, engine::Node* container,
                                                  int32_t moduleId, int32_t count) {
    auto ark = Managers::Find<ArkManager>();
    const ArkModuleDataSO* module = ark ? ark->GetModuleData(moduleId) : nullptr;
    if (!container || _rewardCellTemplate.empty()) return;
    if (!module) {
        container->SetActive(false);
        return;
    }
    container->SetActive(true);
    if (count <= 0) return;
    RewardItemComponent* cell = MakeCell(container, trackIndex);
    if (!cell) return;
    cell->SetupRewardItem(_battlePassTypeID, _level, trackIndex, 0, module, count);
    cell->OnRewardItemClicked.Connect(this, &BattlePassItemComponent::OnDynamicRewardItemClicked);
    cell->OnRewardClaimed.Connect(this, &BattlePassItemComponent::OnRewardItemClaimed);
    cell->UpdateRewardStatus(_battlePassProgress.get());
    _rewardItems[trackIndex].emplace_back(cell);
}

// The module is already resolved by the caller. Unlike the two methods above, this one hides the
// container when no cell template is set, and it connects the claim signal only.
void BattlePassItemComponent::CreateVanguardModuleReward(int32_t trackIndex, engine::Node* container,
                                                         const VanguardModuleDataSO* module) {
    if (!container || _rewardCellTemplate.empty() || !module) {
        if (container) container->SetActive(false);
        return;
    }
    container->SetActive(true);
    RewardItemComponent* cell = MakeCell(container, trackIndex);
    if (!cell) return;
    cell->SetupRewardItem(_battlePassTypeID, _level, trackIndex, 0, module,
                          VanguardModuleArtMap::GetArkIconId(module->moduleId), 1);
    cell->OnRewardClaimed.Connect(this, &BattlePassItemComponent::OnRewardItemClaimed);
    cell->UpdateRewardStatus(_battlePassProgress.get());
    _rewardItems[trackIndex].emplace_back(cell);
}

// Destroys the roots and not the cells, or a wrapping node would stay behind. Both lists are
// emptied together, so that no later status update goes to a cell on its way out.
void BattlePassItemComponent::DestroyRewardCells() {
    for (const auto& root : _rewardCellRoots)
        if (root) root->Destroy();
    _rewardCellRoots.clear();
    _rewardItems.clear();
}

// Reads the record unchecked, so callers must make sure there is one, as UpdateDisplay and
// OnRewardItemClaimed do.
void BattlePassItemComponent::UpdateInteractability() {
    const bool reached = _battlePassProgress->currentLevel >= _level;
    if (_levelNotReachedOverlay) _levelNotReachedOverlay->SetActive(!reached);
    if (_firstRewardButton && _firstRewardClaimableOverlay)
        _firstRewardClaimableOverlay->SetActive(
            reached && _battlePassManager &&
            _battlePassManager->CanClaimReward(_battlePassTypeID, _level, 0) && !IsRewardClaimed(0));
}

// Answers from the copied record. A level without an entry counts as unclaimed, the first entry
// for the level decides, and a track other than 0, 1 or 2 is false.
bool BattlePassItemComponent::IsRewardClaimed(int32_t trackIndex) const {
    if (!_battlePassProgress) return false;
    for (const BattlePassLevelRewardSaveData& entry : _battlePassProgress->levelRewards) {
        if (entry.level != _level) continue;
        if (trackIndex == 0) return entry.isFirstRewardClaimed;
        if (trackIndex == 1) return entry.isSecondRewardClaimed;
        if (trackIndex == 2) return entry.isThirdRewardClaimed;
        return false;
    }
    return false;
}

// ---------------------------------------------------------------- taps

void BattlePassItemComponent::OnRewardButtonClicked() {
    if (!_battlePassManager) return;
    // A chip-select box on the free track goes to the chip choice, as its reward cell would.
    int32_t groupId = 0, chooseCount = 0;
    ECurrencyType box = ECurrencyType::None;
    // Asked before the plain claim, because such a box must go through the choice. Only the yes or
    // no is used; the three output values are there for the call.
    if (_battlePassManager->TryGetChipSelectReward(_battlePassTypeID, _level, 0, groupId, chooseCount, box)) {
        HandleFreeChipSelectAsync().Forget();
        return;
    }
    // A level not yet reached or a reward already taken opens the details instead, so a tap still
    // has an effect.
    if (!_battlePassManager->CanClaimReward(_battlePassTypeID, _level, 0)) return ShowItemDetail();
    // The claim raises the manager's event, on which the owner redraws every row.
    std::shared_ptr<BattlePassRewardClaimResult> result =
        _battlePassManager->ClaimBattlePassReward(_battlePassTypeID, _level, 0, true);
    auto ui = UIManager::Find();
    // The claim is done by now and the popup only shows its result, so leaving here loses no
    // reward.
    if (!result || !result->HasRewards() || !ui) return;
    RewardClaimPopupUI* popup = ui->Show<RewardClaimPopupUI>();
    if (!popup) return;
    popup->ShowAlreadyClaimedRewards(
        result->CurrencyRewards, result->GeneratedChips, result->GeneratedEquipments, result->GrantedModules,
        result->GrantedVanguardModules, LocalizationManager::GetLocalizedText(kRewardTitle),
        LocalizationManager::GetLocalizedTextFormat(RewardItemComponent::kLevelRewardKey, _level), nullptr);
}

// The click handler does not wait for this task, and the manager runs the whole choice. The row is
// not used once the manager's task has begun.
engine::Task<> BattlePassItemComponent::HandleFreeChipSelectAsync() {
    if (!_battlePassManager) co_return;
    co_await _battlePassManager->HandleChipSelectSlotAsync(_battlePassTypeID, _level, 0);
}

// In the order level, daily, horde, skin, Ark, minion, duel; Gold and 0 with no row bound.
std::pair<ECurrencyType, int32_t> BattlePassItemComponent::FreeReward() const {
    if (_levelBattlePassData)
        return {_levelBattlePassData->firstRewardType, _levelBattlePassData->firstRewardValue};
    // The casts bring three pointer types to the common base so that one list can hold them; an
    // unset pointer stays null and is skipped. As only one row is bound, the order does not change
    // the answer.
    for (const PassLevelRowSO* row : {static_cast<const PassLevelRowSO*>(_dailyBattlePassData.get()),
                                      static_cast<const PassLevelRowSO*>(_hordeBattlePassData.get()),
                                      static_cast<const PassLevelRowSO*>(_skinBattlePassData.get())})
        if (row) return {row->firstRewardType, row->firstRewardValue};
    if (_arkBattlePassData)
        return {_arkBattlePassData->firstRewardType, _arkBattlePassData->firstRewardValue};
    if (_minionBattlePassData)
        return {_minionBattlePassData->firstRewardType, _minionBattlePassData->firstRewardValue};
    if (_vanguardBattlePassData)
        return {_vanguardBattlePassData->firstRewardType, _vanguardBattlePassData->firstRewardValue};
    return {ECurrencyType::Gold, 0};
}

// Tells the owner first and opens the popup second. The signal goes out even when there is no UI
// manager.
void BattlePassItemComponent::ShowItemDetail() {
    const auto [type, amount] = FreeReward();
    OnRewardItemClicked.Emit(type, amount);
    // An owner that opened the same popup a moment before has it shown again with these values.
    if (UIManager::Find()) ScreenRegistry::ShowByName(kItemDetailPopup, UIParams{type, amount});
}

// Passes a cell's tap on as the row's own, so the owner listens to the row and never to cells that
// are replaced on each redraw.
void BattlePassItemComponent::OnDynamicRewardItemClicked(ECurrencyType type, int32_t amount) {
    OnRewardItemClicked.Emit(type, amount);
}

void BattlePassItemComponent::OnRewardItemClaimed(const std::string&, int32_t, int32_t, int32_t,
                                                  std::shared_ptr<BattlePassRewardClaimResult>) {
    // The copy dates from before the claim, so it is taken again from the manager. If the manager
    // has no record for the pass, the old copy stays.
    if (_battlePassManager)
        if (const BattlePassProgressSaveData* live =
                _battlePassManager->GetBattlePassProgress(_battlePassTypeID))
            _battlePassProgress = std::make_shared<BattlePassProgressSaveData>(*live);
    // Updates the cells in place. A full redraw from here would destroy the very cell whose signal
    // is being handled.
    for (const auto& [track, cells] : _rewardItems)
        for (const auto& cell : cells)
            if (cell) cell->UpdateRewardStatus(_battlePassProgress.get());
    if (_battlePassProgress) UpdateInteractability();
}

}  // namespace cb
