// The chances of an event's weighted draw: section titles followed by one row of reward and
// percentage per slot, computed at each opening from the weights the event's services hold.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class CurrencyManager;
class CurtainCallManager;
class EventDozedoveManager;
class SimpleStatItem;
struct GoldenDozedoveSO;

CB_ENUM(EventRewardProbabilitySource, int32_t, Dozedove = 0, CurtainCallRoulette = 1, LuckyRollRoulette = 2,
        LuckyCapsuleRoulette = 3, LuckyMinionRoulette = 4, BurgerPyramidRoulette = 5)

class EventRewardProbabilityPopup : public UIBase {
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
    void AddTitle(const std::string& title);
    void AddRow(const std::string& name, int32_t weight, int32_t total);
    std::string CurrencyLine(ECurrencyType currency, int32_t amount) const;
    static std::string TextOr(const std::string& key, const std::string& fallback);

    void BuildDozedove();
    void AddDozedoveSection(const std::vector<GoldenDozedoveSO>& rows, const char* titleKey);
    void BuildCurtainCall();
    template <class Slot>
    void BuildLuckySlots(std::vector<Slot> slots, const std::string& title);
    void BuildLuckyMinion();
    void BuildBurgerPyramid();

    std::vector<engine::Ref<SimpleStatItem>> _probabilityItems;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<EventDozedoveManager> _eventDozedoveManager;
    engine::Ref<CurtainCallManager> _curtainCallManager;
    std::vector<GoldenDozedoveSO> _normalRewardList, _rareRewardList;
};

}  // namespace cb
