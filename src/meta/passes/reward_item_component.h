// One reward of one track of one pass level: its picture in its rarity frame with the amount, four
// state overlays (claimable, claimed, locked track, level not reached), and a tap that claims it,
// runs a chip choice or shows the item. The beginner training, the special-price shop's track and
// the returning-player event draw their rewards with it too, under pass type ids of their own.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"
#include "ui/widgets/shown_reward.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BattlePassManager;
class CurrencyManager;
class ResourceManager;
struct ArkModuleDataSO;
struct BattlePassProgressSaveData;
struct BattlePassRewardClaimResult;
struct CurrencyDataSO;
struct VanguardModuleDataSO;

class RewardItemComponent : public engine::Component, public ShownReward {
public:
    int64_t ShownRewardAmount() const override { return _rewardValue; }
    const engine::UiImage* ShownRewardPicture() const override;
    const engine::UiText* ShownRewardAmountText() const override;
    static constexpr std::string_view kFramePath = "Sprites/UI/ItemFrame/UI_frame_item_";
    static constexpr std::string_view kChipIconPath = "Sprites/UI/Chips/item_chip_";
    static constexpr std::string_view kModuleIconPath = "Sprites/ArkModules/ArkModule_";
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kClaimGrow = 1.1f;
    static constexpr float kClaimGrowSeconds = 0.2f;
    static constexpr float kClaimFadeAlpha = 0.7f;
    static constexpr float kClaimFadeSeconds = 0.1f;
    static constexpr int kClaimFadeHalfCycles = 4;
    // The claim popup's line, with the level reached.
    static constexpr std::string_view kLevelRewardKey = "pass_level_reward_claimed";

    engine::Ref<engine::UiImage> _rewardIcon;
    engine::Ref<engine::UiText> _rewardAmountText;
    engine::Ref<engine::Button> _rewardButton;
    engine::Ref<engine::UiImage> _itemRarityBackground;
    engine::Ref<engine::Node> _claimableOverlay, _claimedOverlay, _lockedOverlay, _unavailableOverlay;
    engine::Ref<engine::UiGroup> _canvasGroup;
    std::string _chipSelectPlusSprite;
    FIELDS(_rewardIcon, _rewardAmountText, _rewardButton, _itemRarityBackground, _claimableOverlay,
           _claimedOverlay, _lockedOverlay, _unavailableOverlay, _canvasGroup, _chipSelectPlusSprite)

    // Raised when the item detail of a currency reward opens. Owners connect beside each other, and a
    // listener ends with its owner, also when a chip choice outlives the screen that started it.
    engine::Signal<ECurrencyType, int32_t> OnRewardItemClicked;
    // Raised after a claim by tap (pass type id, level, track, reward index, result); the result is
    // none after a chip choice.
    engine::Signal<const std::string&, int32_t, int32_t, int32_t,
                   std::shared_ptr<BattlePassRewardClaimResult>>
        OnRewardClaimed;

    void SetupRewardItem(const std::string& passTypeId, int32_t level, int32_t trackIndex,
                         int32_t rewardIndex, ECurrencyType rewardType, int32_t rewardValue);
    void SetupRewardItem(const std::string& passTypeId, int32_t level, int32_t trackIndex,
                         int32_t rewardIndex, const ArkModuleDataSO* module, int32_t amount);
    void SetupRewardItem(const std::string& passTypeId, int32_t level, int32_t trackIndex,
                         int32_t rewardIndex, const VanguardModuleDataSO* module, int32_t arkIconId,
                         int32_t amount);
    // The overlays from a pass record; nothing without a record or a pass manager.
    void UpdateRewardStatus(const BattlePassProgressSaveData* progress);
    void UpdateRewardStatus(const BattlePassProgressSaveData& progress) { UpdateRewardStatus(&progress); }
    // The overlays from two flags, for owners without a pass record.
    void SetSingleTrackStatus(bool reached, bool claimed);
    engine::RectTransform* IconRectTransform() const;
    void PlayShowAnimation(float delay);
    void PlayClaimAnimation();

    static bool IsTrackUnlocked(const BattlePassProgressSaveData& progress, int32_t trackIndex);
    static bool IsRewardClaimed(const BattlePassProgressSaveData& progress, int32_t level,
                                int32_t trackIndex);

private:
    void Awake() override;
    void OnDestroy() override;
    void SetupButton();
    void CleanupButton();
    void LoadCurrencyData();
    void InitializeUI();
    void Bind(const std::string& passTypeId, int32_t level, int32_t trackIndex, int32_t rewardIndex,
              ECurrencyType rewardType, int32_t rewardValue);
    void UpdateDisplay();
    void UpdateInteractability(const BattlePassProgressSaveData* progress);
    void UpdateRewardIcon();
    bool DrawPendingChip();
    bool DrawChipSelectBox();
    void ApplyChipSelectBoxRarityFrame();
    void DrawModuleIcon();
    void DrawCurrencyIcon();
    void SetFrame(const std::string& path);
    const CurrencyDataSO* GetCurrencyData();
    bool IsChipSelectReward() const;
    bool IsModuleReward() const { return _moduleData || _vanguardModuleData; }
    std::optional<std::string> GetPendingChipForDisplay() const;
    void OnRewardButtonClicked();
    void ShowItemDetail();
    void OpenModuleDetail();
    engine::Task<> HandleChipSelectClickAsync();
    void ShowClaimedChipRewardPopup(const std::vector<std::string>& chipIds);
    void SetOverlay(const engine::Ref<engine::Node>& overlay, bool on);

    std::string _battlePassTypeID;
    int32_t _level = 0;
    int32_t _trackIndex = 0;
    int32_t _rewardIndex = 0;
    ECurrencyType _rewardType = ECurrencyType::None;
    int32_t _rewardValue = 0;
    const ArkModuleDataSO* _moduleData = nullptr;
    const VanguardModuleDataSO* _vanguardModuleData = nullptr;
    int32_t _moduleIconId = 0;

    engine::Ref<BattlePassManager> _battlePassManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<ResourceManager> _resourceManager;
    // The packed rows, shared with every other cell, and the wallet's rows that they lacked.
    std::shared_ptr<const std::vector<CurrencyDataSO>> _currencyDataList;
    std::vector<CurrencyDataSO> _fetchedCurrencyRows;
};

}  // namespace cb
