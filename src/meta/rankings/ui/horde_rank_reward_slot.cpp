/*
 * Fills one line of a reward table from either of two record types. Both Init forms write the rank
 * text and pass three currency and count pairs to PopulateRewardItems, which replaces the item
 * cells. The tier form also marks the player's own reward and sets up the profile icon, while the
 * rank form hides both. The slot keeps the cells it creates and destroys them on refill or on its
 * own destruction.
 */
#include "meta/rankings/ui/horde_rank_reward_slot.h"

#include <fmt/format.h>

#include "core/data/profile_catalogue.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/dungeons/horde_ranking_service.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(HordeRankRewardSlot, "_rankRangeText", "_rewardIconImage", "_rewardIconButton",
                   "_rewardIconBox", "_myRewardBG", "_myRewardIndicator");

namespace {
void Show(const engine::Ref<engine::Node>& node, bool visible) {
    if (node) node->SetActive(visible);
}
}  // namespace

void HordeRankRewardSlot::ShowMine(bool mine) {
    Show(_myRewardBG, mine);
    Show(_myRewardIndicator, mine);
}

void HordeRankRewardSlot::Init(const HordeTierRewardDataSO* rewardData, int32_t startRank, int32_t endRank,
                               bool isMyReward) {
    // The marks are cleared before the null check, so a slot reused without data doesn't keep
    // showing the player's own reward.
    ShowMine(false);
    if (!rewardData) return;
    if (_rankRangeText)
        _rankRangeText->SetText(endRank < 1 ? fmt::format("{}~", startRank)
                                            : fmt::format("{}-{}", startRank, endRank));
    ShowMine(isMyReward);
    PopulateRewardItems(rewardData->currency1Type, rewardData->rank1Count, rewardData->currency2Type,
                        rewardData->rank2Count, rewardData->currency3Type, rewardData->rank3Count);
    SetupIconRewardAsync(rewardData->rewardIconId).Forget();
}

void HordeRankRewardSlot::Init(const HordeRankRewardDataSO* rewardData, int32_t nextCutline) {
    if (!rewardData) return;
    if (_rankRangeText)
        _rankRangeText->SetText(RankingUIHelper::GetRankRangeText(rewardData->rankingCutline, nextCutline));
    PopulateRewardItems(rewardData->currency1Type, rewardData->rank1Count, rewardData->currency2Type,
                        rewardData->rank2Count, rewardData->currency3Type, rewardData->rank3Count);
    // The older rows bring no icon and no mark, so both are hidden in case the slot showed a tier
    // before.
    Show(_rewardIconBox, false);
    ShowMine(false);
}

void HordeRankRewardSlot::ClearRewardItems() {
    for (auto& item : _createdItems)
        if (item) item->Destroy();
    _createdItems.clear();
}

void HordeRankRewardSlot::PopulateRewardItems(ECurrencyType type1, int32_t count1, ECurrencyType type2,
                                              int32_t count2, ECurrencyType type3, int32_t count3) {
    if (!_rewardItemsContainer || _itemCellTemplate.empty()) return;
    ClearRewardItems();
    for (auto [type, count] : {std::pair{type1, count1}, {type2, count2}, {type3, count3}}) {
        // A negative type or a count of zero or less marks an unused reward. Counts of 300, 0 and
        // 5 with valid types give two cells, so RewardCellCount can be below three.
        if (static_cast<int32_t>(type) < 0 || count <= 0) continue;
        engine::Node* cell =
            engine::TemplateLibrary::Main().Instantiate(_itemCellTemplate, _rewardItemsContainer.Get());
        if (!cell) continue;
        // The cell is recorded before its component is looked up, so even a cell without an
        // ItemDisplayComponent is counted and later destroyed.
        _createdItems.emplace_back(cell);
        if (auto* item = cell->GetComponent<ItemDisplayComponent>()) {
            item->SetupItem(type, count);
            item->SetInteractable(true);
            item->SetShowDetailPopup(true);
            item->SetShowCountText(true);
        }
    }
}

engine::Task<> HordeRankRewardSlot::SetupIconRewardAsync(int32_t iconId) {
    if (!_rewardIconImage) co_return;
    // Old listeners are removed before the early returns below. Otherwise a reused slot could
    // still open the previous icon's details, or open several popups on one click.
    if (_rewardIconButton) _rewardIconButton->onClick.Clear();
    if (iconId == 0) {
        Show(_rewardIconBox, false);
        co_return;
    }
    Show(_rewardIconBox, true);
    auto unlocks = Managers::Find<ContentUnlockManager>();
    const ProfileIconRuntimeDataSO* table = unlocks ? unlocks->GetProfileIconData() : nullptr;
    const ProfileIconRuntimeDataSO::IconData* icon = table ? table->GetIconByIndex(iconId) : nullptr;
    // A missing manager, a missing table and an unknown index all end as a null icon. Only an icon
    // unlocked by a horde tier gets a click handler and a picture here.
    if (!icon || icon->unlockCondition != EProfileUnlockCondition::HordeTierUnlocked) co_return;
    if (_rewardIconButton)
        _rewardIconButton->onClick.Connect(this, [this, icon] {
            AudioUtils::PlayButtonClick(1);
            ScreenRegistry::ShowByName("ItemDetailPopupUI",
                                       UIParams{icon, Sprite{_profileIconRarityFrameSprite}});
        });
    if (auto sprite = RankingUIHelper::ProfileIconSprite(iconId)) _rewardIconImage->SetSprite(sprite->path);
}

}  // namespace cb
