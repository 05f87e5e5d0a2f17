// The one popup that tells the player what they just received: a cell for every currency or item,
// then the granted chips, gear and modules, and for a lucky-dungeon sweep what its special boxes
// gave, marked with their glow. The cells cascade in as the popup grows. Tapping a cell explains
// it; tapping the background closes the popup. Features grant the rewards before they fill it:
//
//     auto* popup = ui->Show<RewardClaimPopupUI>();
//     popup->ShowRewards(granted, UIText::Get("congratulations"), UIText::Get("rewards_received"), {});
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class ScrollView;
class Sequence;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class Chip;
class Equipment;
class ItemDisplayComponent;
struct ArkModuleDataSO;
struct CurrencyDataSO;
struct SpecialBoxRewardPayload;
struct VanguardModuleDataSO;
enum class ETreasureBoxType : int32_t;

class RewardClaimPopupUI : public UIBase {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    using Chips = std::vector<std::shared_ptr<Chip>>;
    using EquipmentList = std::vector<std::shared_ptr<Equipment>>;
    using Modules = std::vector<const ArkModuleDataSO*>;
    using VanguardModules = std::vector<const VanguardModuleDataSO*>;

    static constexpr std::string_view kDefaultTitleKey = "reward_claim_title";
    static constexpr std::string_view kDefaultDescriptionKey = "rewards_received";
    // The title and description shown when the caller gives none, in the player's language.
    static std::string DefaultTitle();
    static std::string DefaultDescription();
    static constexpr std::string_view kCurrencyRowsPath = "ScriptableObjects/CurrencyData";
    static constexpr float kCellRise = 80;
    static constexpr float kCellGrowDuration = 0.4f;
    static constexpr float kCellFadeDuration = 0.28f;

    engine::Ref<engine::RectTransform> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _descriptionText;
    engine::Ref<engine::ScrollView> _scrollView;
    engine::Ref<engine::Node> _scrollContent;
    std::string _currencyItemPrefab;   // a template carrying ItemDisplayComponent
    std::string _chipItemPrefab;       // carrying ChipInventoryItem; empty for none
    std::string _equipmentItemPrefab;  // carrying EquipmentInventoryItem; empty for none
    std::string _moduleIconPrefab;     // carrying ArkModuleIconSlot; empty for none
    float _animationDuration = 0.3f;
    float _itemAnimationDelay = 0.1f;
    float _smallPopupHeight = 750.9f;
    float _smallScrollHeight = 565.422f;
    float _largePopupHeight = 1056;
    float _largeScrollHeight = 869.88f;
    int _itemCountThreshold = 10;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _backgroundButton, _titleText, _descriptionText,
           _scrollView, _scrollContent, _currencyItemPrefab, _chipItemPrefab, _equipmentItemPrefab,
           _moduleIconPrefab, _animationDuration, _itemAnimationDelay, _smallPopupHeight, _smallScrollHeight,
           _largePopupHeight, _largeScrollHeight, _itemCountThreshold)

    void ShowRewards(const Rewards& rewards, std::string title, std::string description, UIAction onClose);
    // The currency rows packed with the game, which the reward cells draw with; empty when they
    // do not read. Every caller shares the rows read from one loaded table.
    static std::shared_ptr<const std::vector<CurrencyDataSO>> LoadPackedCurrencyRows();

    void ShowAlreadyClaimedRewards(const Rewards& rewards, std::string title, std::string description,
                                   UIAction onClose);
    void ShowAlreadyClaimedRewards(const Rewards& rewards, const Chips& chips, const EquipmentList& equipment,
                                   std::string title, std::string description, UIAction onClose);
    void ShowAlreadyClaimedRewards(const Rewards& rewards, const Chips& chips, const EquipmentList& equipment,
                                   const Modules& modules, const VanguardModules& vanguardModules,
                                   std::string title, std::string description, UIAction onClose);
    void ShowSweepRewards(const Rewards& rewards, const Chips& chips, const EquipmentList& equipment,
                          const SpecialBoxRewardPayload* specialBoxPayload, std::string title,
                          std::string description, UIAction onClose);
    // The title is always the text of "purchase_completed"; the title given is not used.
    void ShowPurchaseCompletionRewards(const Rewards& rewards, std::string title, std::string description,
                                       UIAction onClose);
    void ShowPurchaseCompletionRewards(const Rewards& rewards, const Chips& chips,
                                       const EquipmentList& equipment, std::string title,
                                       std::string description, UIAction onClose);
    // The stage and the box play no part in the display.
    void ShowTreasureBoxRewards(const Rewards& rewards, int stageId, ETreasureBoxType boxType,
                                std::string title, std::string description, UIAction onClose);

    // The cells shown now, currency cells first.
    const std::vector<engine::Ref<ItemDisplayComponent>>& CurrencyCells() const {
        return _itemDisplayComponents;
    }
    size_t CellCount() const { return _itemDisplayComponents.size() + _otherComponents.size(); }
    const std::string& Title() const { return _popupTitle; }
    const std::string& Description() const { return _popupDescription; }
    void OnBackgroundClicked();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void ApplyOpenParams(const UIParams& params);
    void Fill(const Rewards& rewards, std::string title, std::string description, UIAction onClose);
    void SetTexts(std::string title, std::string description);
    void LoadCurrencyRows();
    const CurrencyDataSO* Row(ECurrencyType type) const;
    void PlayEntrance();
    void PlayCellCascade();

    // Building the cells (reward_claim_cells.cpp).
    void RebuildCells();
    void ClearCells();
    ItemDisplayComponent* AddCurrencyCell(ECurrencyType type, int32_t amount, bool specialBox);
    void AddChipCell(const std::shared_ptr<Chip>& chip, bool specialBox);
    void AddEquipmentCell(const std::shared_ptr<Equipment>& equipment, bool specialBox);
    void AddModuleCell(const ArkModuleDataSO* module);
    void AddVanguardModuleCell(const VanguardModuleDataSO* module);
    void SizeToCells();
    engine::Task<> ScrollToTopNextFrameAsync();
    void OnCurrencyCellClicked(ECurrencyType type, int amount);

    Rewards _rewards;
    std::vector<CurrencyDataSO> _currencyDataList;
    std::vector<engine::Ref<ItemDisplayComponent>> _itemDisplayComponents;
    std::vector<engine::Ref<engine::Node>> _otherComponents;
    Chips _generatedChips;
    EquipmentList _generatedEquipments;
    Modules _generatedModules;
    VanguardModules _generatedVanguardModules;
    std::shared_ptr<SpecialBoxRewardPayload> _specialBoxPayload;  // only when it holds an entry
    engine::Ref<engine::Sequence> _showSequence;
    std::vector<engine::Ref<engine::Sequence>> _cellSequences;
    std::string _popupTitle = DefaultTitle();
    std::string _popupDescription = DefaultDescription();
    UIAction _onCloseCallback;
    bool _shouldRestoreTutorialBlocker = false;
};

}  // namespace cb
