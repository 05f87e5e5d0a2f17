// The chances of an event's weighted draw: section titles followed by one row of reward and
// percentage per slot, computed at each opening from the weights the event's services hold. Each
// source's list is the event's own (event_probability_sources.h).
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "events/event_shop/event_probability_sources.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class CurrencyManager;
class SimpleStatItem;

class EventRewardProbabilityPopup : public UIBase, private ProbabilityList {
public:
    engine::Ref<engine::Button> _backgroundButton, _closeButton;
    engine::Ref<engine::Node> _probabilityContentParent, _probabilityItemTemplate, _probabilityTitleTemplate;
    FIELDS(_backgroundButton, _closeButton, _probabilityContentParent, _probabilityItemTemplate,
           _probabilityTitleTemplate)

    // weight / total in per cent, two decimals; "<0.01%" below that and "0%" for no total.
    static std::string FormatProbability(int32_t weight, int32_t total);
    // Which list a parameter list asks for.
    static EventRewardProbabilitySource ResolveSource(const UIParams& params);
    size_t RowCount() const { return _probabilityItems.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void OnClickClose();

    void InitializeProbabilityList(const UIParams& params);
    void Clear();
    void AddTitle(const std::string& title) override;
    void AddRow(const std::string& name, int32_t weight, int32_t total) override;
    std::string CurrencyLine(ECurrencyType currency, int32_t amount) const override;

    std::vector<engine::Ref<SimpleStatItem>> _probabilityItems;
    engine::Ref<CurrencyManager> _currencyManager;
};

}  // namespace cb
