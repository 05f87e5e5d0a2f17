// The popup in which the player edits one unit's Ark deck: its rank tiers with the cards in them,
// the owned cards that can still be placed and the unit's cards not owned yet. A tap on an owned
// card places it, a tap on a placed card takes it off, a full tier offers the next rank for Ark
// gold. It refuses to close while the deck breaks the deck rule.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "battle/cards/card_types.h"
#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Tween;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ArkCardSlotUI;
class ArkManager;
class ArkUnitRankSlotGroupUI;
class CardManager;
struct ArkUnitConfiguration;
struct CardDataSO;

class ArkUnitEditPopup : public UIBase {
public:
    static constexpr int32_t MAX_RANK_LEVEL = 3;

    engine::Ref<engine::UiImage> _unitIconImage;
    engine::Ref<engine::UiText> _unitNameText;
    engine::Ref<engine::UiImage> _unitRankIcon;
    engine::Ref<engine::UiImage> _unitStarProgress;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Node> _equippedSlotContainer;
    std::string _rankGroupTemplate = "ArkUnitRankSlotGroupUI";
    engine::Ref<engine::UiImage> _scrollArrow;
    engine::Ref<engine::Button> _scrollButton;
    engine::Ref<engine::RectTransform> _inventoryBox;
    engine::Ref<engine::Node> _ownedInventorySlotContainer;
    engine::Ref<engine::Node> _notOwnedInventorySlotContainer;
    std::string _cardSlotTemplate = "ArkCardSlotUI";
    float _scrollMovePositionY = 910;
    float _scrollMoveTime = 0.5f;
    std::vector<std::string> rankImageList;
    std::vector<std::string> starProgressImageList;
    FIELDS(_unitIconImage, _unitNameText, _unitRankIcon, _unitStarProgress, _closeButton,
           _equippedSlotContainer, _rankGroupTemplate, _scrollArrow, _scrollButton, _inventoryBox,
           _ownedInventorySlotContainer, _notOwnedInventorySlotContainer, _cardSlotTemplate,
           _scrollMovePositionY, _scrollMoveTime, rankImageList, starProgressImageList)

    // Redraws everything from the record; the lobby calls it after it changed a deck itself.
    void RefreshForDeckUpdate();
    EUnitType CurrentUnit() const { return _currentUnitType; }
    const std::vector<ArkUnitRankSlotGroupUI*>& RankGroups() const { return _rankGroups; }
    const std::vector<ArkCardSlotUI*>& InventorySlots() const { return _inventorySlots; }

    // ---- the deck rules over the current unit ----
    int32_t GetMaxSlotCount() const { return 4 * _currentRank; }
    void EnsureSlotCapacity(int32_t requiredSlotCount);
    static std::pair<EUnitType, int32_t> ParseCombineCondition(EUnitRankType combineCondition);
    bool IsChainOrComboSatisfied(const CardDataSO* card, std::string& reason) const;
    bool AreNormalSlotsFilled(int32_t rankIndex);
    bool IsTierComplete(int32_t rankLevel, const CardManager* cardManager);
    bool IsTierCompleteInternal(int32_t rankLevel, const CardManager* cardManager, bool requireFull);
    bool IsDeckComplete();
    bool IsEquippable(const CardDataSO* card, std::string& reason);
    bool HasEmptyNormalSlot();
    bool HasEligiblePromotionSlot(std::string& reason);
    bool TryFindEmptySlotIndex(const CardDataSO* cardData, int32_t& slotIndex);
    bool IsRankFullyEquipped(int32_t rankLevel, const CardManager* cardManager);
    bool HasPromotionCardForRank(int32_t rank, const CardManager* cardManager);
    // The slot the highlight suggests next: a free normal slot, else a free promotion slot above
    // three normal cards; -1 for none.
    int32_t SuggestedNextSlot();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void RefreshData();
    void UpdateRankAndStarProgress();
    void UpdateUnlockReadyStates();
    void UpdateEquippedSlots();
    void CreateRankGroup(int32_t rankLevel);
    void UpdateInventory();
    void BuildNotOwnedInventoryOnce();
    void UpdateNextEquipHighlight();
    void ClearHighlight();
    void OnInventorySlotClicked(ArkCardSlotUI* slot);
    void OnEquippedSlotClicked(ArkCardSlotUI* slot);
    void OnRankUnlockClicked(int32_t targetRank);
    void ShowCardDetail(const CardDataSO* card);
    void OnClickScrollButton();
    void OpenScroll(bool up, bool instant);
    void ClearNewCardRedDot();
    void AfterDeckChange();
    void Close();
    void RebuildLayout();
    ArkCardSlotUI* MakeCardSlot(engine::Node* parent, int32_t cardId);
    static bool IsListable(const CardDataSO& card);

    engine::Ref<ArkManager> _arkManager;
    EUnitType _currentUnitType = EUnitType::Marine;
    // Fetched again at every refresh: a deck made for another unit may move the record's list.
    ArkUnitConfiguration* _unitConfig = nullptr;
    int32_t _currentRank = 1;
    std::function<void()> _onCardChanged;
    std::vector<ArkUnitRankSlotGroupUI*> _rankGroups;
    std::vector<ArkCardSlotUI*> _inventorySlots;
    bool isScrollUp = true;
    ArkCardSlotUI* _currentHighlightedSlot = nullptr;
    // The unit whose not-owned cards the list shows: a popup kept for reuse builds it again for
    // another unit.
    std::optional<EUnitType> _notOwnedListUnit;
};

}  // namespace cb
