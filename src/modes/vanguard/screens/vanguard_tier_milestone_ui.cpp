/*
 * Builds a scrollable list of tier rewards from data rows and marks each row against the player's
 * highest tier. Opening the popup reads that tier from the season and rank services, then InitList
 * clears the old rows, fetches and sorts the data, and creates one slot per row. A slot draws
 * itself from its row, the player's tier and its place at either end of the list. It also
 * remembers its reward, so that a later click can open the detail popup. Closing destroys the rows
 * again.
 */
#include "modes/vanguard/screens/vanguard_tier_milestone_ui.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/assets/row_asset.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_season_service.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(VanguardTierMilestoneSlot, "_topGaugeBackground", "_topGaugeFill",
                   "_bottomGaugeBackground", "_bottomGaugeFill", "_rewardIconBackground",
                   "_rewardIconButton");
REGISTER_SCREEN(VanguardTierMilestoneUI, "_closeButton");

namespace {

// Initialising this constant runs the lambda during static initialisation, which registers the row
// type and maps SOFolder to its table folder before GetMilestoneList needs them.
const bool kRegistered = [] {
    RegisterRowAsset<VanguardTierMilestoneDataSO>("Vanguard tier milestone row");
    ResourceManager::RegisterAlias(std::string(VanguardTierMilestoneUI::SOFolder),
                                   "tables/vanguard/milestones");
    return true;
}();

// Serves both as the list of accepted tier values and as the source of the generated road.
constexpr EVanguardTier kTiers[] = {
    EVanguardTier::Bronze2,   EVanguardTier::Bronze1,   EVanguardTier::Silver2,  EVanguardTier::Silver1,
    EVanguardTier::Gold3,     EVanguardTier::Gold2,     EVanguardTier::Gold1,    EVanguardTier::Platinum3,
    EVanguardTier::Platinum2, EVanguardTier::Platinum1, EVanguardTier::Diamond4, EVanguardTier::Diamond3,
    EVanguardTier::Diamond2,  EVanguardTier::Diamond1,  EVanguardTier::Ultimate};

void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// ---- one row ----

void VanguardTierMilestoneSlot::Init(const VanguardTierMilestoneDataSO& row, EVanguardTier myHighest,
                                     bool isHighestRow, bool isLowestRow) {
    if (_tierBadge)
        if (auto sprite = ResourceUtility::LoadSprite(VanguardTierUtil::GetTierSprite(row.tier)))
            _tierBadge->SetSprite(sprite->path);
    if (_tierNameText) _tierNameText->SetText(VanguardTierUtil::GetLocalizedDisplayName(row.tier));
    SetupReward(row.currency1Type, row.reward1Count);
    BindFirstIconButton(row.currency1Type, row.reward1Count);
    // Tiers are compared as integers here and in the sort, so the enum's values must rise with
    // rank.
    const auto mine = static_cast<int32_t>(myHighest);
    const auto tier = static_cast<int32_t>(row.tier);
    Show(_achievedCheck, mine >= tier);
    SetGaugeState(tier < mine, tier == mine, isHighestRow, isLowestRow);
}

void VanguardTierMilestoneSlot::SetupReward(ECurrencyType currency, int32_t amount) {
    const bool has = currency != ECurrencyType::None && amount >= 1;
    Show(_rewardBox, has);
    if (_rewardIcon) _rewardIcon->GetNode()->SetActive(has);
    if (_rewardAmountText) {
        _rewardAmountText->GetNode()->SetActive(has);
        _rewardAmountText->SetText(std::to_string(amount));
    }
    engine::Ref<CurrencyManager> wallet = Managers::Find<CurrencyManager>();
    // The currency's data supplies the icon and the rarity frame. Without it the icon keeps the
    // sprite it had and the frame is hidden.
    const CurrencyDataSO* data = wallet ? wallet->GetCurrencyData(currency) : nullptr;
    if (_rewardIcon && data)
        if (auto sprite = ResourceUtility::LoadSprite(data->iconPath)) _rewardIcon->SetSprite(sprite->path);
    if (_rewardIconBackground) {
        std::optional<Sprite> frame;
        if (data)
            frame = ResourceUtility::LoadSprite(
                ResourceUtility::GetChipRarityFramePath(static_cast<EChipRarityType>(data->rarity)));
        if (frame) _rewardIconBackground->SetSprite(frame->path);
        _rewardIconBackground->GetNode()->SetActive(frame.has_value());
    }
}

void VanguardTierMilestoneSlot::BindFirstIconButton(ECurrencyType currency, int32_t amount) {
    _currency = currency;
    _amount = amount;
    if (!_rewardIconButton) return;
    // The handler is attached once per slot, however often the slot is bound; it reads the reward
    // from the fields stored above, so a new binding needs no new handler.
    if (!_buttonBound) {
        _rewardIconButton->OnClick(this, &VanguardTierMilestoneSlot::OnFirstIconClicked);
        _buttonBound = true;
    }
    _rewardIconButton->interactable = currency != ECurrencyType::None && amount > 0;
}

void VanguardTierMilestoneSlot::SetGaugeState(bool reached, bool current, bool isHighestRow,
                                              bool isLowestRow) {
    // Each row draws the half gauge above and the half below its badge, and the outer halves of
    // the end rows are hidden. With rows Gold3, Silver1, Silver2 and a highest tier of Silver1,
    // Silver2 fills its top half, Silver1 fills only its bottom half, and Gold3 fills nothing, so
    // the filled line stops at Silver1's badge. A single row shows no gauge.
    Show(_topGaugeBackground, !isHighestRow);
    Show(_topGaugeFill, !isHighestRow && reached);
    Show(_bottomGaugeBackground, !isLowestRow);
    Show(_bottomGaugeFill, !isLowestRow && (reached || current));
}

void VanguardTierMilestoneSlot::OnFirstIconClicked() {
    if (_amount > 0 && _currency != ECurrencyType::None && UIManager::Find())
        ScreenRegistry::ShowByName("ItemDetailPopupUI", UIParams{_currency, _amount});
}

// ---- the road ----

bool VanguardTierMilestoneUI::IsDefinedTier(EVanguardTier tier) {
    return std::find(std::begin(kTiers), std::end(kTiers), tier) != std::end(kTiers);
}

EVanguardTier VanguardTierMilestoneUI::GetMyHighestTier() {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    const VanguardSeasonService* season = manager ? manager->SeasonService() : nullptr;
    const VanguardEnterResponse* reply = season ? season->LastEnterResponse() : nullptr;
    // A reply can only have come through a non-null `manager`, so the later parts of this test may
    // dereference it. A season that is not open gives None, whatever the rank service holds.
    if (!reply || !reply->isOpen || !manager->RankService()) return EVanguardTier::None;
    return manager->RankService()->HighestTier();
}

std::vector<VanguardTierMilestoneDataSO> VanguardTierMilestoneUI::GetMilestoneList() {
    std::vector<VanguardTierMilestoneDataSO> rows;
    if (UseTestMilestoneData) {
        for (EVanguardTier tier : kTiers)
            if (static_cast<int32_t>(tier) >= static_cast<int32_t>(EVanguardTier::Silver2))
                rows.push_back({tier, ECurrencyType::Gem, TestRewardCount});
        return rows;
    }
    engine::Ref<ResourceManager> resources = Managers::Find<ResourceManager>();
    const auto loaded = resources ? resources->LoadAllResourcesInFolder<VanguardTierMilestoneDataSO>(SOFolder)
                                  : std::vector<std::shared_ptr<VanguardTierMilestoneDataSO>>{};
    if (loaded.empty()) {
        engine::Log::Warn("[VanguardTierMilestoneUI] 마일스톤 SO를 찾지 못함: {}", SOFolder);
        return rows;
    }
    // The rows of a folder have no names of their own here: a row is named by its place in it.
    for (size_t place = 0; place < loaded.size(); ++place) {
        const auto& row = loaded[place];
        // Null rows and rows with tier None are dropped silently, while a value missing from
        // kTiers is logged with its number and its place in the folder.
        if (!row || row->tier == EVanguardTier::None) continue;
        if (!IsDefinedTier(row->tier)) {
            engine::Log::Warn(
                "[VanguardTierMilestoneUI] 정의되지 않은 티어 값 {} 행 제외({}) — 마일스톤 시트 재차팅 필요",
                static_cast<int32_t>(row->tier), place);
            continue;
        }
        // The row is copied, so sorting the result does not touch the loaded assets.
        rows.push_back(*row);
    }
    return rows;
}

void VanguardTierMilestoneUI::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    InitList(GetMyHighestTier());
}

void VanguardTierMilestoneUI::Closed(const UIParams& params) {
    VanguardPopupBase::Closed(params);
    CleanList();
}

void VanguardTierMilestoneUI::InitList(EVanguardTier myHighest) {
    // Clearing first keeps a repeated call from adding a second set of rows.
    CleanList();
    if (_slotPrefab.Empty() || !_scrollContent) {
        engine::Log::Error("[VanguardTierMilestoneUI] _slotPrefab/_scrollContent가 비어 있습니다.");
        return;
    }
    std::vector<VanguardTierMilestoneDataSO> rows = GetMilestoneList();
    // The highest tier must come first, because the loop below tells the end rows by index alone.
    // The stable sort keeps rows of equal tier in folder order.
    engine::StableSort(rows, [](const auto& a, const auto& b) {
        return static_cast<int32_t>(a.tier) > static_cast<int32_t>(b.tier);
    });
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Node* node = _slotPrefab.Instantiate(_scrollContent.Get());
        auto* slot = node ? node->GetComponent<VanguardTierMilestoneSlot>() : nullptr;
        if (!slot) {
            engine::Log::Error(
                "[VanguardTierMilestoneUI] VanguardTierMilestoneSlot 컴포넌트를 찾을 수 없습니다.");
            // An instance without the slot component is removed, or it would stay in the list as
            // an unfilled row.
            if (node) node->Destroy();
            continue;
        }
        node->SetName(VanguardTierUtil::MemberName(rows[i].tier));
        slot->Init(rows[i], myHighest, i == 0, i + 1 == rows.size());
        _slots.emplace_back(slot);
    }
    ScrollToTop();
}

void VanguardTierMilestoneUI::ScrollToTop() {
    auto* view = _scrollContent ? _scrollContent->GetComponentInParent<engine::ScrollView>(true) : nullptr;
    if (!view) return;
    // The scroll position is a fraction of the content's size, so the layout has to take in the
    // new rows before the position is set.
    engine::UiLayout::RebuildNow(_scrollContent.Get());
    view->SetNormalizedPosition(1, 1);
}

void VanguardTierMilestoneUI::CleanList() {
    _slots.clear();
    if (!_scrollContent) return;
    // The children are held in a local vector, so destroying nodes cannot disturb the iteration.
    // Everything under the content node goes, not just the nodes known to `_slots`.
    const std::vector<engine::Node*> children = _scrollContent->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Destroy();
}

}  // namespace cb
