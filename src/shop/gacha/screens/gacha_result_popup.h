// The chips of one chip gacha draw, one cell each in draw order, growing in one after another;
// a tap on a cell explains the chip, and the same box can be drawn again for one or ten.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/event_payloads.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Chip;
class ChipInventoryItem;
class CurrencyManager;
class GachaManager;

class GachaResultPopup : public UIBase {
public:
    using Chips = std::vector<std::shared_ptr<Chip>>;
    // Length of one cell's growth. It is longer than the default _chipAppearDelay, so neighbouring
    // cells overlap while growing.
    static constexpr float kCellGrowSeconds = 0.3f;

    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Node> _chipDisplayArea;
    // Name of the template for a cell; when it is empty no cells are made.
    std::string _chipItemTemplate = "ChipInventoryItem";
    engine::Ref<engine::Button> _singleGachaButton, _tenGachaButton;
    engine::Ref<engine::UiText> _singleGachaDescText, _tenGachaDescText;
    engine::Ref<engine::UiText> _singleGachaCostText, _tenGachaCostText;
    engine::Ref<engine::UiImage> _singleGachaCostIcon, _tenGachaCostIcon;
    // Seconds waited before each cell starts to grow, converted to whole milliseconds for the
    // delay.
    float _chipAppearDelay = 0.1f;
    FIELDS(_titleText, _closeButton, _chipDisplayArea, _chipItemTemplate, _singleGachaButton, _tenGachaButton,
           _singleGachaDescText, _tenGachaDescText, _singleGachaCostText, _tenGachaCostText,
           _singleGachaCostIcon, _tenGachaCostIcon, _chipAppearDelay)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    // Takes the chips by value, so the list outlives the caller while the cells are still
    // appearing.
    engine::Task<> DisplayGachaResult(Chips chips);
    void OnAdditionalGachaResult(EGachaType gachaType, Chips chips);
    // Fills up while a display is running, so it can be shorter than the list of chips drawn.
    const std::vector<engine::Ref<ChipInventoryItem>>& Cells() const { return _chipItems; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void LoadCurrencyIcons();
    void RemoveCells();
    void ShowView(bool shown);
    void UpdateButtons();
    void UpdateButton(int32_t count, engine::UiText* label, engine::UiText* cost, engine::UiImage* icon);
    engine::Task<> CreateCellsAsync(Chips chips, engine::CancelToken token);
    engine::Task<> OnAdditionalGachaButtonClicked(int32_t count);
    void OnChipItemClicked(ChipInventoryItem* cell);
    void OnCloseButtonClicked();

    engine::Ref<GachaManager> _gachaManager;
    engine::Ref<CurrencyManager> _currencyManager;
    // The box that the draw buttons use and that incoming results must match. Opening without both
    // parameters keeps the earlier one.
    EGachaType _currentGachaType = EGachaType::Rare;
    std::vector<engine::Ref<ChipInventoryItem>> _chipItems;
    // Sprite path by currency, loaded again at each opening.
    std::map<ECurrencyType, std::string> _currencyIcons;
    // Covers one showing of the popup: cancelled on closing and on destruction, renewed on
    // opening.
    engine::Fresh<engine::CancelSource> _lifetimeCts;
    // Source of the latest display. The inner pointer can be null, so it is tested before
    // cancelling, and comparing it tells a display whether it is still the current one.
    engine::Fresh<std::shared_ptr<engine::CancelSource>> _chipCreationCts;
};

}  // namespace cb
