// The season's tier rewards as a road, highest tier at the top: each tier's badge and reward, a
// check on the tiers reached this season, and the gauge joining the rows up to the highest one.
// The rewards themselves come with the season's settlement.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"
#include "player/currency/currency_type.h"
#include "server/services/vanguard_tier.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// A reward for reaching a tier in a season.
struct VanguardTierMilestoneDataSO {
    EVanguardTier tier = EVanguardTier::None;
    ECurrencyType currency1Type = ECurrencyType::None;
    int32_t reward1Count = 0;
    FIELDS(tier, currency1Type, reward1Count)
};

class VanguardTierMilestoneSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _tierBadge, _rewardIcon, _rewardIconBackground;
    engine::Ref<engine::UiText> _tierNameText, _rewardAmountText;
    engine::Ref<engine::Node> _topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill,
        _rewardBox, _achievedCheck;
    engine::Ref<engine::Button> _rewardIconButton;
    FIELDS(_tierBadge, _rewardIcon, _rewardIconBackground, _tierNameText, _rewardAmountText,
           _topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill, _rewardBox,
           _achievedCheck, _rewardIconButton)

    void Init(const VanguardTierMilestoneDataSO& row, EVanguardTier myHighest, bool isHighestRow,
              bool isLowestRow);
    void SetupReward(ECurrencyType currency, int32_t amount);
    void BindFirstIconButton(ECurrencyType currency, int32_t amount);
    void SetGaugeState(bool reached, bool current, bool isHighestRow, bool isLowestRow);
    void OnFirstIconClicked();

private:
    ECurrencyType _currency = ECurrencyType::None;
    int32_t _amount = 0;
    bool _buttonBound = false;
};

class VanguardTierMilestoneUI : public VanguardPopupBase {
public:
    static constexpr std::string_view SOFolder = "ScriptableObjects/VanguardTierMilestoneData";
    static constexpr int32_t TestRewardCount = 100;
    // A development aid: a generated road in place of the table.
    static constexpr bool UseTestMilestoneData = false;

    engine::TemplateRef _slotPrefab;
    engine::Ref<engine::Node> _scrollContent;
    FIELDS(_closeButton, _slotPrefab, _scrollContent)

    void InitList(EVanguardTier myHighest);
    // The table's rows with a defined tier; the generated road while the development aid is on.
    static std::vector<VanguardTierMilestoneDataSO> GetMilestoneList();
    static EVanguardTier GetMyHighestTier();
    static bool IsDefinedTier(EVanguardTier tier);
    size_t SlotCount() const { return _slots.size(); }

private:
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void CleanList();
    void ScrollToTop();

    std::vector<engine::Ref<VanguardTierMilestoneSlot>> _slots;
};

}  // namespace cb
