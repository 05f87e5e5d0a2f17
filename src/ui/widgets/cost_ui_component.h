// One currency icon with a text: an amount held, a price beside the held amount (red when it cannot
// be paid), or a selection count. A tap explains the currency, or sells it for gems and stamina.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct CurrencyDataSO;

class CostUIComponent : public engine::Component {
public:
    using ClickCallback = std::function<void(ECurrencyType)>;

    static constexpr std::string_view kShortColorRed = "#FF0000";
    static constexpr std::string_view kShortColorGreen = "#00FF00";

    engine::Ref<engine::UiText> _costText;
    engine::Ref<engine::UiImage> _costIcon;
    engine::Ref<engine::Button> _currencyButton;
    engine::Ref<engine::UiImage> _bgImage;
    engine::Ref<engine::Node> _plusIcon;
    FIELDS(_costText, _costIcon, _currencyButton, _bgImage, _plusIcon)

    void InitializeCost(const CurrencyDataSO* currencyData, int32_t cost, int32_t currency, bool onBG = false,
                        ClickCallback onClickCallback = {});
    void InitializeCurrency(const CurrencyDataSO* currencyData, int32_t currency, bool onBG = false,
                            ClickCallback onClickCallback = {});
    void SetCurrencyType(const CurrencyDataSO* data);
    // The amount in the label's own short form: plain below 10,000, then K, then M.
    void SetAmount(int64_t amount);
    static std::string FormatShort(int64_t amount);
    void UpdateCost(int32_t cost, int32_t currency);
    void UpdateCurrency(int32_t cost);
    void UpdateDismantleItem(int32_t current, int32_t all);
    void UpdateCurrencyWithString(const std::string& desc, int32_t cost);
    void UpdateIcon(const std::string& costIconPath);
    void Initialize();
    void Show();
    void Hide();
    bool IsActive() const;
    ECurrencyType Type() const { return _type; }
    void OnClick();

private:
    void Awake() override;
    void SetIcon(const std::string& path);
    void ShowFrame(const CurrencyDataSO& row, bool onBG);
    void UpdatePlusIcon();

    ECurrencyType _type = ECurrencyType::None;
    ClickCallback _onClickCallback;
};

}  // namespace cb
