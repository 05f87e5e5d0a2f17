// The chip gacha section of the shop's general page: the Rare and Epic boxes side by side, each with
// its one and ten draws and their costs, the day's advert draw or the countdown to it, and the
// draws left to the guarantee. It opens the draw presentation and hands it the drawn chips.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/event_payloads.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Chip;
class CurrencyManager;
class GachaManager;
class UIManager;
struct CurrencyChangedEventData;

// The section's fields fall into two groups. The public refs are the widgets named in FIELDS, and
// the private ones are the managers and the icon map, which FIELDS leaves out. The two boxes have
// matching sets of widgets, so most methods take an EGachaType to say which box they serve.
class GachaUI : public engine::Component {
public:
    // One box's widgets, in the order the section reads them.
    struct BoxWidgets {
        // These are plain pointers that own nothing and start out null, so a reader has to test
        // each one before use. A box has fifteen refs below but thirteen entries here: its panel
        // and its probability button are left out.
        engine::Button* single = nullptr;
        engine::Button* ten = nullptr;
        engine::Button* advert = nullptr;
        engine::UiText* singleLabel = nullptr;
        engine::UiText* tenLabel = nullptr;
        engine::UiText* singleCost = nullptr;
        engine::UiText* tenCost = nullptr;
        engine::UiImage* singleCostIcon = nullptr;
        engine::UiImage* tenCostIcon = nullptr;
        engine::UiText* guaranteed = nullptr;
        engine::UiText* name = nullptr;
        engine::Node* countdownPanel = nullptr;
        engine::UiText* countdown = nullptr;
    };

    // Each widget ref of the two boxes appears twice, once in its declaration and once in FIELDS.
    // A widget added, renamed or removed has to change in both places, and in BoxWidgets too if it
    // is reached through GetUIComponents.
    engine::Ref<engine::Node> _rareGachaPanel;
    engine::Ref<engine::UiText> _rareGachaNameText;
    engine::Ref<engine::Button> _rareSingleGachaButton, _rareTenGachaButton;
    engine::Ref<engine::UiText> _rareSingleButtonText, _rareTenButtonText;
    engine::Ref<engine::UiText> _rareSingleCostText, _rareTenCostText;
    engine::Ref<engine::UiImage> _rareSingleCostIcon, _rareTenCostIcon;
    engine::Ref<engine::UiText> _rareGuaranteedText;
    engine::Ref<engine::Button> _rareAdGachaButton;
    engine::Ref<engine::Node> _rareAdCountdownPanel;
    engine::Ref<engine::UiText> _rareAdCountdownText;
    engine::Ref<engine::Button> _rareProbabilityButton;
    // The Epic half repeats the Rare half field for field.
    engine::Ref<engine::Node> _epicGachaPanel;
    engine::Ref<engine::UiText> _epicGachaNameText;
    engine::Ref<engine::Button> _epicSingleGachaButton, _epicTenGachaButton;
    engine::Ref<engine::UiText> _epicSingleButtonText, _epicTenButtonText;
    engine::Ref<engine::UiText> _epicSingleCostText, _epicTenCostText;
    engine::Ref<engine::UiImage> _epicSingleCostIcon, _epicTenCostIcon;
    engine::Ref<engine::UiText> _epicGuaranteedText;
    engine::Ref<engine::Button> _epicAdGachaButton;
    engine::Ref<engine::Node> _epicAdCountdownPanel;
    engine::Ref<engine::UiText> _epicAdCountdownText;
    engine::Ref<engine::Button> _epicProbabilityButton;
    FIELDS(_rareGachaPanel, _rareGachaNameText, _rareSingleGachaButton, _rareTenGachaButton,
           _rareSingleButtonText, _rareTenButtonText, _rareSingleCostText, _rareTenCostText,
           _rareSingleCostIcon, _rareTenCostIcon, _rareGuaranteedText, _rareAdGachaButton,
           _rareAdCountdownPanel, _rareAdCountdownText, _rareProbabilityButton, _epicGachaPanel,
           _epicGachaNameText, _epicSingleGachaButton, _epicTenGachaButton, _epicSingleButtonText,
           _epicTenButtonText, _epicSingleCostText, _epicTenCostText, _epicSingleCostIcon, _epicTenCostIcon,
           _epicGuaranteedText, _epicAdGachaButton, _epicAdCountdownPanel, _epicAdCountdownText,
           _epicProbabilityButton)

    void Initialize();
    void Cleanup();
    void UpdateGachaUI(EGachaType gachaType);
    void UpdateUI();
    // The chips arrive as a vector by value, so the method has its own list, while the shared
    // pointers in it still point to the caller's chips.
    void OnGachaResult(EGachaType gachaType, std::vector<std::shared_ptr<Chip>> chips);
    BoxWidgets GetUIComponents(EGachaType gachaType) const;
    // "00:00:00" below a second; hours may pass 24.
    static std::string FormatCountdownTime(int32_t seconds);

private:
    void Awake() override;
    void OnDestroy() override;
    void SetupButtonListeners();
    void LoadCurrencyIcons();
    // Text and icon are passed in as the plain pointer types BoxWidgets holds, so one method can
    // serve either cost of either box.
    void UpdateCostDisplay(EGachaType gachaType, int32_t count, engine::UiText* text, engine::UiImage* icon);
    void UpdateAdGachaUI(EGachaType gachaType);
    void Unsubscribe();
    // Both arguments are values, so nothing the task needs after a wait depends on the caller's
    // variables.
    engine::Task<> OnGachaButtonClicked(EGachaType gachaType, int32_t count);
    engine::Task<> OnAdGachaButtonClicked(EGachaType gachaType);
    void OnProbabilityButtonClicked(EGachaType gachaType);
    void OnAdGachaCountdownUpdate(const AdGachaCountdownData& payload);
    void OnCurrencyChange(const CurrencyChangedEventData& payload);
    // Being static, it has no access to this component's widgets or managers.
    static void FailPresentation();

    engine::Ref<GachaManager> _gachaManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<UIManager> _uiManager;
    // Keyed by currency, so a currency has at most one icon string, shared by both boxes.
    std::map<ECurrencyType, std::string> _currencyIcons;
};

}  // namespace cb
