// One rank tier of a unit's Ark deck in the edit popup: its four card cells and, for the next rank
// once the tier below is full, the unlock button with its price.
#pragma once
#include <functional>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "modes/ark/ui/lobby/ark_card_slot_ui.h"

namespace cb {

class CardManager;
struct ArkUnitConfiguration;

class ArkUnitRankSlotGroupUI : public engine::Component {
public:
    std::vector<engine::Ref<ArkCardSlotUI>> _slots;
    engine::Ref<engine::Node> _unlockOverlayRoot;
    engine::Ref<engine::Button> _unlockButton;
    engine::Ref<engine::UiText> _unlockCostText, _rankLabelText;
    FIELDS(_slots, _unlockOverlayRoot, _unlockButton, _unlockCostText, _rankLabelText)

    void Init(int32_t rankLevel, std::function<void(int32_t)> onUnlockClicked);
    void BindSlotEvents(ArkCardSlotUI::ClickAction onSlotClick);
    void Refresh(EUnitType unitType, const ArkUnitConfiguration* config, int32_t currentRank,
                 const CardManager* cardManager, int32_t unlockCost, bool unlockReady);
    ArkCardSlotUI* GetSlotUI(int32_t localIndex) const;
    int32_t RankLevel() const { return _rankLevel; }

private:
    void UpdateSlots(const ArkUnitConfiguration* config, int32_t currentRank, const CardManager* cardManager);
    void UpdateUnlockOverlay(int32_t currentRank, int32_t unlockCost);

    int32_t _rankLevel = 1;
    std::function<void(int32_t)> _onUnlockClicked;
    ArkCardSlotUI::ClickAction _onSlotClick;
    bool _unlockReady = false;
};

}  // namespace cb
