/*
 * Draws one reward cell of a pass and handles its tap. A SetupRewardItem overload binds the cell
 * to a pass, level and track, finds the pass manager and draws the picture and amount; the
 * overlays are set separately, from a progress record or from plain flags. A tap leads to a chip
 * choice, a detail popup or a claim, and a successful claim emits OnRewardClaimed, plays the
 * animation and may open the reward popup. A claim does not touch the overlays itself, so the
 * owner has to set the status again afterwards.
 */
#include "meta/passes/reward_item_component.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/assets/sprite.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_reward_claim_result.h"
#include "modes/ark/ark_module_icon_slot.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_module_art_map.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(RewardItemComponent, "_rewardIcon", "_rewardAmountText", "_rewardButton",
                   "_itemRarityBackground", "_claimableOverlay", "_claimedOverlay", "_lockedOverlay",
                   "_unavailableOverlay", "_canvasGroup", "_chipSelectPlusSprite");

namespace {

// Both module kinds open this popup; the parameters passed to it tell them apart.
constexpr std::string_view kModuleDetailPopup = "ArkModuleDetailPopup";
constexpr std::string_view kSkinBoxDetailPopup = "SkinBoxDetailPopupUI";
constexpr std::string_view kItemDetailPopup = "ItemDetailPopupUI";
constexpr const char* kRewardTitle = "battlepass_reward_title";
constexpr const char* kChipRewardTitle = "reward_received";

// The first entry of that level in the record, or none.
const BattlePassLevelRewardSaveData* LevelEntry(const BattlePassProgressSaveData& progress, int32_t level) {
    for (const BattlePassLevelRewardSaveData& entry : progress.levelRewards)
        if (entry.level == level) return &entry;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- life

void RewardItemComponent::Awake() {
    // A cell that stands on an opacity group of its own fades with that one.
    if (!_canvasGroup) _canvasGroup = GetNode()->GetComponent<engine::UiGroup>();
    SetupButton();
    LoadCurrencyData();
    // The pass manager is not fetched here but in Bind, at each setup.
    _currencyManager = Managers::Find<CurrencyManager>();
    _resourceManager = Managers::Find<ResourceManager>();
    InitializeUI();
}

void RewardItemComponent::OnDestroy() { CleanupButton(); }

void RewardItemComponent::SetupButton() {
    if (_rewardButton) _rewardButton->OnClick(this, &RewardItemComponent::OnRewardButtonClicked);
}

// Owners that put their own handler on the button lose it with the cell too.
void RewardItemComponent::CleanupButton() {
    if (_rewardButton) _rewardButton->onClick.Clear();
}

void RewardItemComponent::LoadCurrencyData() {
    _currencyDataList = RewardClaimPopupUI::LoadPackedCurrencyRows();
}

void RewardItemComponent::InitializeUI() {
    if (_canvasGroup) _canvasGroup->alpha = 1;
    // All overlays start off, and a later status call turns on those that apply.
    for (const auto* overlay : {&_claimableOverlay, &_claimedOverlay, &_lockedOverlay, &_unavailableOverlay})
        SetOverlay(*overlay, false);
}

void RewardItemComponent::SetOverlay(const engine::Ref<engine::Node>& overlay, bool on) {
    if (overlay) overlay->SetActive(on);
}

engine::RectTransform* RewardItemComponent::IconRectTransform() const {
    return _rewardIcon ? _rewardIcon->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

// ---------------------------------------------------------------- binding

void RewardItemComponent::Bind(const std::string& passTypeId, int32_t level, int32_t trackIndex,
                               int32_t rewardIndex, ECurrencyType rewardType, int32_t rewardValue) {
    _battlePassTypeID = passTypeId;
    _level = level;
    _trackIndex = trackIndex;
    _rewardIndex = rewardIndex;
    _rewardType = rewardType;
    _rewardValue = rewardValue;
    // This has to happen before UpdateDisplay, because IsChipSelectReward asks this manager and
    // answers no without it.
    _battlePassManager = Managers::Find<BattlePassManager>();
}

void RewardItemComponent::SetupRewardItem(const std::string& passTypeId, int32_t level, int32_t trackIndex,
                                          int32_t rewardIndex, ECurrencyType rewardType,
                                          int32_t rewardValue) {
    Bind(passTypeId, level, trackIndex, rewardIndex, rewardType, rewardValue);
    UpdateDisplay();
}

void RewardItemComponent::SetupRewardItem(const std::string& passTypeId, int32_t level, int32_t trackIndex,
                                          int32_t rewardIndex, const ArkModuleDataSO* module,
                                          int32_t amount) {
    Bind(passTypeId, level, trackIndex, rewardIndex, ECurrencyType::None, amount);
    // Set before UpdateDisplay, which draws from it. Later taps read the module again, so it must
    // stay valid as long as the cell shows it.
    _moduleData = module;
    UpdateDisplay();
}

void RewardItemComponent::SetupRewardItem(const std::string& passTypeId, int32_t level, int32_t trackIndex,
                                          int32_t rewardIndex, const VanguardModuleDataSO* module,
                                          int32_t arkIconId, int32_t amount) {
    Bind(passTypeId, level, trackIndex, rewardIndex, ECurrencyType::None, amount);
    _vanguardModuleData = module;
    // DrawModuleIcon takes a duel module's picture from this id and not from the module, so it too
    // must be set before the drawing.
    _moduleIconId = arkIconId;
    UpdateDisplay();
}

// ---------------------------------------------------------------- state

bool RewardItemComponent::IsTrackUnlocked(const BattlePassProgressSaveData& progress, int32_t trackIndex) {
    switch (trackIndex) {
        case 0:
            return true;
        case 1:
            return progress.isSecondTrackUnlocked;
        case 2:
            return progress.isThirdTrackUnlocked;
        // An index outside 0 to 2 counts as locked here and as unclaimed in IsRewardClaimed, so
        // UpdateInteractability never shows such a cell as claimable.
        default:
            return false;
    }
}

bool RewardItemComponent::IsRewardClaimed(const BattlePassProgressSaveData& progress, int32_t level,
                                          int32_t trackIndex) {
    const BattlePassLevelRewardSaveData* entry = LevelEntry(progress, level);
    // A level gets its entry at its first claim, so a missing entry means that no track of it has
    // been claimed.
    if (!entry) return false;
    switch (trackIndex) {
        case 0:
            return entry->isFirstRewardClaimed;
        case 1:
            return entry->isSecondRewardClaimed;
        case 2:
            return entry->isThirdRewardClaimed;
        default:
            return false;
    }
}

void RewardItemComponent::UpdateRewardStatus(const BattlePassProgressSaveData* progress) {
    UpdateInteractability(progress);
}

// The overlays may stack: a locked track above the pass's level shows both the lock and the level.
void RewardItemComponent::UpdateInteractability(const BattlePassProgressSaveData* progress) {
    // Without a record or a manager the overlays keep their last state.
    if (!progress || !_battlePassManager) return;
    // With the pass at level 5 and the second track locked, a level 7 cell on track 1 gets the
    // lock and the unavailable overlay, while an unclaimed level 5 cell on track 0 gets only the
    // claimable one.
    const bool reached = progress->currentLevel >= _level;
    const bool unlocked = IsTrackUnlocked(*progress, _trackIndex);
    const bool claimed = IsRewardClaimed(*progress, _level, _trackIndex);
    SetOverlay(_claimableOverlay, reached && unlocked && !claimed);
    SetOverlay(_claimedOverlay, claimed);
    SetOverlay(_lockedOverlay, !unlocked);
    // A claimed reward is not marked unavailable, even if its level lies above the current one.
    SetOverlay(_unavailableOverlay, progress->currentLevel < _level && !claimed);
}

// Sets the overlays from two flags, without a record. The lock here stands for a level not yet
// reached, whereas UpdateInteractability uses it for a locked track and marks the level with the
// unavailable overlay.
void RewardItemComponent::SetSingleTrackStatus(bool reached, bool claimed) {
    SetOverlay(_lockedOverlay, !reached);
    SetOverlay(_claimableOverlay, reached && !claimed);
    SetOverlay(_claimedOverlay, claimed);
    SetOverlay(_unavailableOverlay, false);
}

// ---------------------------------------------------------------- drawing

void RewardItemComponent::UpdateDisplay() {
    UpdateRewardIcon();
    if (!_rewardAmountText) return;
    // A chip choice of a single chip shows no number; a count of 2 or more does.
    const bool hidden = IsChipSelectReward() && _rewardValue <= 1;
    // The node is switched both ways, so a cell set up again for another reward gets its amount
    // back.
    _rewardAmountText->GetNode()->SetActive(!hidden);
    if (!hidden) _rewardAmountText->SetText(TextUtility::FormatCurrency(_rewardValue));
}

// Asks the manager afresh on each call and drops the group, count and box it fills in; only the
// yes or no matters here.
bool RewardItemComponent::IsChipSelectReward() const {
    if (!_battlePassManager) return false;
    int32_t groupId = 0, count = 0;
    ECurrencyType box = ECurrencyType::None;
    return _battlePassManager->TryGetChipSelectReward(_battlePassTypeID, _level, _trackIndex, groupId, count,
                                                      box);
}

void RewardItemComponent::UpdateRewardIcon() {
    if (!_rewardIcon) return;
    // The pending chip is tried first and the plus picture second. If neither can be drawn, the
    // cell falls through to the ordinary module or currency picture.
    if (IsChipSelectReward() && (DrawPendingChip() || DrawChipSelectBox())) return;
    if (IsModuleReward())
        DrawModuleIcon();
    else
        DrawCurrencyIcon();
}

// A missing manager, chip service or selection all give none. The id is returned as a copy, so the
// caller holds no pointer into the service's list.
std::optional<std::string> RewardItemComponent::GetPendingChipForDisplay() const {
    auto vanguard = Managers::Find<VanguardManager>();
    VanguardChipGachaService* gacha = vanguard ? vanguard->ChipGacha() : nullptr;
    const std::vector<std::string>* pending =
        gacha ? gacha->GetPendingChipSelection(_battlePassTypeID, _level, _trackIndex) : nullptr;
    if (!pending || pending->empty()) return std::nullopt;
    return pending->front();
}

// The first chip chosen for the reward, in its rarity's picture and frame.
bool RewardItemComponent::DrawPendingChip() {
    const std::optional<std::string> chipId = GetPendingChipForDisplay();
    const VanguardChipPoolEntry* entry = chipId ? VanguardChipPoolTable::Get(*chipId) : nullptr;
    // With no pending chip, or an id the pool table does not know, UpdateRewardIcon goes on to the
    // box picture.
    if (!entry) return false;
    const std::string rarity(engine::EnumName(entry->rarity));
    std::optional<Sprite> icon = ResourceUtility::LoadSprite(std::string(kChipIconPath) + rarity);
    // A picture that does not load clears the sprite, so an earlier reward's picture does not stay
    // behind.
    _rewardIcon->sprite = icon ? icon->path : std::string();
    _rewardIcon->color = engine::Color::White();
    SetFrame(std::string(kFramePath) + rarity);
    return true;
}

// Before a choice: the plus picture in the frame of the box's rarity.
bool RewardItemComponent::DrawChipSelectBox() {
    if (_chipSelectPlusSprite.empty()) return false;
    _rewardIcon->sprite = _chipSelectPlusSprite;
    _rewardIcon->color = engine::Color::White();
    ApplyChipSelectBoxRarityFrame();
    return true;
}

// Without a box the frame is hidden.
void RewardItemComponent::ApplyChipSelectBoxRarityFrame() {
    int32_t groupId = 0, count = 0;
    ECurrencyType boxCurrency = ECurrencyType::None;
    const VanguardChipSelectBoxEntry* box = nullptr;
    // The manager fills in the box's currency, which is the key to the box table; the group and
    // count are needed only for the call.
    if (_battlePassManager && _battlePassManager->TryGetChipSelectReward(
                                  _battlePassTypeID, _level, _trackIndex, groupId, count, boxCurrency))
        box = VanguardChipSelectBoxTable::Get(boxCurrency);
    if (box)
        SetFrame(std::string(kFramePath) + std::string(engine::EnumName(box->boxRarity)));
    else if (_itemRarityBackground)
        _itemRarityBackground->GetNode()->SetActive(false);
}

void RewardItemComponent::DrawModuleIcon() {
    // Without a duel module the Ark pointer is dereferenced unchecked, so this may be called only
    // once IsModuleReward has said yes.
    const int32_t pictureId = _vanguardModuleData ? _moduleIconId : _moduleData->moduleId;
    if (std::optional<Sprite> icon =
            ResourceUtility::LoadSprite(std::string(kModuleIconPath) + std::to_string(pictureId))) {
        _rewardIcon->sprite = icon->path;
        _rewardIcon->color = engine::Color::White();
    }
}

void RewardItemComponent::DrawCurrencyIcon() {
    // The row is looked up even when the currency has an icon of its own, because the frame's
    // rarity comes from it.
    const CurrencyDataSO* row = GetCurrencyData();
    std::optional<Sprite> icon = ResourceUtility::GetCurrencyIcon(_rewardType);
    // The row's own path is the second choice, used only when the general currency icon is
    // missing.
    if (!icon && row && !row->iconPath.empty()) icon = ResourceUtility::LoadSprite(row->iconPath);
    if (icon) {
        _rewardIcon->sprite = icon->path;
        _rewardIcon->color = engine::Color::White();
    }
    if (_itemRarityBackground && row)
        SetFrame(std::string(kFramePath) + std::string(engine::EnumName(row->rarity)));
}

// A frame that does not load is hidden.
void RewardItemComponent::SetFrame(const std::string& path) {
    if (!_itemRarityBackground) return;
    std::optional<Sprite> frame = ResourceUtility::LoadSprite(path);
    if (frame) {
        _itemRarityBackground->sprite = frame->path;
        _itemRarityBackground->color = engine::Color::White();
    }
    // This also brings the frame back after an earlier reward had hidden it.
    _itemRarityBackground->GetNode()->SetActive(frame.has_value());
}

// Searches the packed rows first, then the rows this cell fetched earlier, and asks the currency
// manager last.
const CurrencyDataSO* RewardItemComponent::GetCurrencyData() {
    if (_currencyDataList)
        for (const CurrencyDataSO& row : *_currencyDataList)
            if (row.currencyType == _rewardType) return &row;
    for (const CurrencyDataSO& row : _fetchedCurrencyRows)
        if (row.currencyType == _rewardType) return &row;
    if (!_currencyManager) return nullptr;
    const CurrencyDataSO* fetched = _currencyManager->GetCurrencyData(_rewardType);
    // A miss is not remembered, so the manager is asked again at the next drawing.
    if (!fetched) return nullptr;
    // The cell keeps a copy, so the returned pointer does not depend on how long the manager's row
    // lives.
    _fetchedCurrencyRows.push_back(*fetched);
    return &_fetchedCurrencyRows.back();
}

// ---------------------------------------------------------------- tap

void RewardItemComponent::OnRewardButtonClicked() {
    if (!_battlePassManager) return;
    // Chip choices are taken out before CanClaimReward is asked, so their taps reach the manager's
    // slot handling whether or not the reward can be claimed yet.
    if (IsChipSelectReward()) {
        HandleChipSelectClickAsync().Forget();
        return;
    }
    // A tap on a skin box shows its details even when it could be claimed; this path does not
    // claim it.
    if (IsSkinBoxType(_rewardType) ||
        !_battlePassManager->CanClaimReward(_battlePassTypeID, _level, _trackIndex)) {
        ShowItemDetail();
        return;
    }
    std::shared_ptr<BattlePassRewardClaimResult> result =
        _battlePassManager->ClaimBattlePassReward(_battlePassTypeID, _level, _trackIndex, true);
    if (IsModuleReward()) OpenModuleDetail();
    // A module reward continues with an otherwise empty result, so that the owner still hears of
    // the claim and the animation plays. For any other reward an empty result ends the tap here.
    if (!result || (!result->HasRewards() && !IsModuleReward())) return;
    OnRewardClaimed.Emit(_battlePassTypeID, _level, _trackIndex, _rewardIndex, result);
    PlayClaimAnimation();
    // A module claim that lists no rewards is done at this point, its detail popup having been
    // opened above.
    if (!result->HasRewards()) return;
    auto ui = UIManager::Find();
    RewardClaimPopupUI* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    popup->ShowAlreadyClaimedRewards(
        result->CurrencyRewards, result->GeneratedChips, result->GeneratedEquipments, result->GrantedModules,
        result->GrantedVanguardModules, LocalizationManager::GetLocalizedText(kRewardTitle),
        LocalizationManager::GetLocalizedTextFormat(RewardItemComponent::kLevelRewardKey, _level), nullptr);
}

void RewardItemComponent::OpenModuleDetail() {
    if (_moduleData) {
        ScreenRegistry::ShowByName(kModuleDetailPopup, UIParams{_moduleData});
    } else if (_vanguardModuleData) {
        // The picture id goes along because a duel module's picture is chosen by the cell's owner;
        // an Ark module is drawn by its own id and needs no second parameter.
        ScreenRegistry::ShowByName(kModuleDetailPopup, UIParams{_vanguardModuleData, _moduleIconId});
    }
}

void RewardItemComponent::ShowItemDetail() {
    // Modules go straight to their popup and do not emit OnRewardItemClicked.
    if (IsModuleReward()) return OpenModuleDetail();
    // Emitted before the checks below, so listeners hear of the tap even when no popup can be
    // shown.
    OnRewardItemClicked.Emit(_rewardType, _rewardValue);
    if (!UIManager::Find() || !_currencyManager) return;
    ScreenRegistry::ShowByName(IsSkinBoxType(_rewardType) ? kSkinBoxDetailPopup : kItemDetailPopup,
                               UIParams{_rewardType, _rewardValue});
}

// Let go by the tap: a failure inside the choice ends it, the task library logs it, and the cell
// stays as it was.
engine::Task<> RewardItemComponent::HandleChipSelectClickAsync() {
    if (!_battlePassManager) co_return;
    const std::optional<std::vector<std::string>> granted =
        co_await _battlePassManager->HandleChipSelectSlotAsync(_battlePassTypeID, _level, _trackIndex);
    // No value means no redraw and no event. An empty list still redraws the cell and emits the
    // event, and only the popup is left out.
    if (!granted) co_return;
    // The choice may have changed the pending chip, so the picture is chosen again; the amount
    // stays as drawn.
    UpdateRewardIcon();
    // Listeners must accept a null result here; the direct claim passes a real one.
    OnRewardClaimed.Emit(_battlePassTypeID, _level, _trackIndex, _rewardIndex, nullptr);
    if (!granted->empty()) ShowClaimedChipRewardPopup(*granted);
}

void RewardItemComponent::ShowClaimedChipRewardPopup(const std::vector<std::string>& chipIds) {
    RewardClaimPopupUI::Chips chips;
    for (const std::string& id : chipIds) {
        // Empty ids, ids unknown to the pool and chips that cannot be built are skipped, while a
        // repeated id gives one chip per occurrence.
        if (id.empty()) continue;
        if (const VanguardChipPoolEntry* entry = VanguardChipPoolTable::Get(id))
            if (std::shared_ptr<Chip> chip = VanguardChipFactory::ToChip(entry, 1))
                chips.push_back(std::move(chip));
    }
    // Checked before Show, so that no empty popup opens when every id was skipped.
    if (chips.empty()) return;
    auto ui = UIManager::Find();
    RewardClaimPopupUI* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    popup->ShowAlreadyClaimedRewards(RewardClaimPopupUI::Rewards{}, chips,
                                     RewardClaimPopupUI::EquipmentList{}, RewardClaimPopupUI::Modules{},
                                     RewardClaimPopupUI::VanguardModules{},
                                     LocalizationManager::GetLocalizedText(kChipRewardTitle),
                                     LocalizationManager::GetLocalizedText(kRewardTitle), nullptr);
}

// ---------------------------------------------------------------- animations

void RewardItemComponent::PlayShowAnimation(float delay) {
    // Without an opacity group the whole animation is left out, the scaling included, and the cell
    // simply stands there.
    if (!_canvasGroup) return;
    engine::Node* node = GetNode();
    // Both animations tie their sequence to this node, so stopping by node keeps an old one from
    // fighting the new one over scale and opacity.
    engine::Tweens::Kill(node);
    // Hidden at once and not after the delay, so a cell waiting for its turn in a staggered row
    // does not show early.
    _canvasGroup->alpha = 0;
    node->SetLocalScale(0);
    engine::Sequence* show = engine::Tweens::MakeSequence(node);
    show->AppendInterval(delay);
    show->Append(UiTweens::GroupAlpha(_canvasGroup.Get(), 1, kShowSeconds));
    // Joined, so it runs together with the fade; OutBack overshoots full size slightly before
    // settling on it.
    show->Join(engine::Tweens::ScaleTo(node, {1, 1}, kShowSeconds)->SetEase(engine::Ease::OutBack));
    // Unscaled time lets the animation run on while game time is paused or slowed.
    show->SetUnscaled();
}

// A short swell, and from its shrink four half-cycles of fading that end where they began.
void RewardItemComponent::PlayClaimAnimation() {
    if (!_canvasGroup) return;
    engine::Node* node = GetNode();
    engine::Tweens::Kill(node);
    engine::Sequence* claim = engine::Tweens::MakeSequence(node);
    claim->Append(engine::Tweens::ScaleTo(node, {kClaimGrow, kClaimGrow}, kClaimGrowSeconds));
    claim->Append(engine::Tweens::ScaleTo(node, {1, 1}, kClaimGrowSeconds));
    // Joined to the shrink, the append just before it. The number of half-cycles must stay even:
    // an odd one would leave the cell at kClaimFadeAlpha.
    claim->Join(UiTweens::GroupAlpha(_canvasGroup.Get(), kClaimFadeAlpha, kClaimFadeSeconds)
                    ->SetLoops(kClaimFadeHalfCycles, engine::LoopType::Yoyo));
    claim->SetUnscaled();
}

const engine::UiImage* RewardItemComponent::ShownRewardPicture() const { return _rewardIcon.Get(); }
const engine::UiText* RewardItemComponent::ShownRewardAmountText() const { return _rewardAmountText.Get(); }

}  // namespace cb
