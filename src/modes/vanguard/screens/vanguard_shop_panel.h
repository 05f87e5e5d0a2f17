// The duel shop's first tab: the standard and the special chip chest, each opened with its season
// stones or its key, the chest rates, how many chips of each rarity from Rare up a chest can still
// give, and the shop's items in two lists, the special stones apart. An opening shows the chest
// result popup.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_shop.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;
class VanguardPityChipButton;
struct CurrencyChangedEventData;
enum class ECurrencyType : int32_t;

class VanguardShopPanel : public engine::Component {
public:
    engine::Ref<engine::Button> _standardDSButton, _standardKeyButton, _specialDSButton, _specialKeyButton,
        _standardRateButton, _specialRateButton;
    engine::Ref<engine::UiText> _standardDSCostText, _standardKeyCostText, _specialDSCostText,
        _specialKeyCostText;
    std::vector<engine::Ref<engine::UiText>> _chipCounters;  // Rare to Transcend
    engine::Ref<VanguardPityChipButton> _standardPityButton, _specialPityButton;
    engine::Ref<engine::Node> _standardGridContainer, _specialGridContainer;
    engine::TemplateRef _standardItemTemplate, _specialItemTemplate;
    FIELDS(_standardDSButton, _standardKeyButton, _specialDSButton, _specialKeyButton, _standardRateButton,
           _specialRateButton, _standardDSCostText, _standardKeyCostText, _specialDSCostText,
           _specialKeyCostText, _chipCounters, _standardPityButton, _specialPityButton,
           _standardGridContainer, _specialGridContainer, _standardItemTemplate, _specialItemTemplate)

    static constexpr std::string_view ShopSOFolder = "ScriptableObjects/VanguardShopData";

    // Builds and wires the panel; the shop popup calls it once.
    void Init();
    void Clean();
    bool IsChestOpening() const { return _chestOpening; }
    engine::Task<> OpenChestAsync(EVanguardChestType chest, ECurrencyType pay);

private:
    void OnDestroy() override;
    void WireChest(const engine::Ref<engine::Button>& button, EVanguardChestType chest, ECurrencyType pay,
                   const char* badge);
    void RefreshCostTexts();
    void LoadShopRows();
    void BuildGrid(const engine::Ref<engine::Node>& container, const engine::TemplateRef& item, bool special);
    void RefreshPity();
    void RefreshChipCounters();
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnChipChanged();

    bool _chestOpening = false;
    std::vector<VanguardShopDataSO> _shopList;
};

}  // namespace cb
