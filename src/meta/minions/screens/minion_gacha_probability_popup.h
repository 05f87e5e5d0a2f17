// Every possible recruit reward with its chance: the weight of its drop row over the sum of all,
// the rarest at the top.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "meta/minions/minion_rows.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiText;
}  // namespace engine

namespace cb {

// One line of the list. It keeps no reward data of its own, so a changed chance needs another
// Initialize with the new total.
class MinionGachaProbabilityItem : public engine::Component {
public:
    engine::Ref<engine::UiText> _currencyText, _rateText;
    FIELDS(_currencyText, _rateText)

    void Initialize(ECurrencyType item, int32_t amount, int32_t weight, float totalWeight);
    static std::string FormatCurrency(ECurrencyType currency, int32_t amount);
    // The weight and the total must come from the same table, since the result is their ratio.
    static std::string FormatProbability(int32_t weight, float totalWeight);
};

class MinionGachaProbabilityPopup : public UIBase {
public:
    engine::Ref<engine::ScrollView> _scrollRect;
    // Name of the row template; when empty, BuildSlots logs an error and builds nothing.
    std::string _slotPrefab = "MinionGachaProbabilityItem";
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::UiText> _titleText;
    FIELDS(_scrollRect, _slotPrefab, _closeButton, _backgroundCloseButton, _titleText)

    void Opened(const UIParams& params) override;
    void Refresh();
    const std::vector<engine::Ref<MinionGachaProbabilityItem>>& Slots() const { return slots; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnClickClose();
    void BuildSlots();
    void ClearContents();

    // In display order, with entries only for rows whose template gave a
    // MinionGachaProbabilityItem, so it can be shorter than dropTables.
    std::vector<engine::Ref<MinionGachaProbabilityItem>> slots;
    // Stays in the order the manager gave and survives a Refresh.
    std::vector<MinionDropDataSO> dropTables;
};

}  // namespace cb
