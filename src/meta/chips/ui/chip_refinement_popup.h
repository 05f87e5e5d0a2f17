// Refinement of one Legendary, Mythic or Transcend chip: its effect is replaced by another effect of
// the same rarity and slot type, for refinement currency, as often as the player pays. The popup
// holds the price and the redraw; the chip service applies the new effect.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/ui/ui_forward.h"
#include "ui/framework/ui_base.h"

namespace cb {

class Chip;
class ChipInventoryItem;
class ChipManager;
class CurrencyManager;
class UIManager;
struct ChipEffectData;
enum class EChipRarityType : int32_t;

class ChipRefinementPopup : public UIBase {
public:
    static constexpr int32_t kDrawAttempts = 100;
    static constexpr engine::Color kUnaffordableLabel = engine::Color::Rgba8(132, 132, 132);

    engine::Ref<ChipInventoryItem> _chipInventoryItem;
    engine::Ref<engine::UiText> _chipeffectDescription, _refinementCostText;
    engine::Ref<engine::Button> _refineButton, _previewButton, _closeButton, _closeButton2;
    engine::Ref<engine::Node> _refineEffectObject;
    FIELDS(uiPosition, _chipInventoryItem, _chipeffectDescription, _refinementCostText, _refineButton,
           _previewButton, _closeButton, _closeButton2, _refineEffectObject)

    static int32_t CalculateRefinementCost(EChipRarityType rarity);
    bool CanAffordRefinement() const;
    // A row of the chip's rarity and slot type other than its own; none when no draw finds one.
    const ChipEffectData* GenerateRandomNewChipEffect() const;
    // One press of the refine button; true when the chip changed.
    bool Refine();
    const std::shared_ptr<Chip>& CurrentChip() const { return _currentSeletedChip; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void RefreshDisplay();
    void OnRefinePressed() { Refine(); }
    void OpenPreview();
    void ClosePopup();

    std::shared_ptr<Chip> _currentSeletedChip;
    const ChipEffectData* _newChipEffectData = nullptr;
    engine::Color _refineButtonOriginalTextColor = engine::Color::White();
    bool _labelColorTaken = false;
    engine::Ref<ChipManager> _chipManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<CurrencyManager> _currencyManager;
};

}  // namespace cb
