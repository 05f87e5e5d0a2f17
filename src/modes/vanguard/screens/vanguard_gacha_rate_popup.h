// Around the duel shop's chests: the chance of each chip rarity of one chest (with that rarity's
// chips on request), and the pity widget that counts fifty openings toward a chip of choice,
// which may be chosen in advance and is claimed once the count is reached.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/vanguard_chips.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class VanguardGachaRatePopup : public UIBase {
public:
    struct ProbabilityData {
        EChipRarityType rarityType{};
        std::string displayName;
        float probability = 0;  // percent
    };

    engine::Ref<engine::UiText> _titleText, _guideText;
    engine::Ref<engine::Button> _closeButton, _backgroundButton;
    engine::Ref<engine::Node> _rowContainer;
    engine::TemplateRef _rowTemplate;
    FIELDS(uiPosition, _titleText, _guideText, _closeButton, _backgroundButton, _rowContainer, _rowTemplate)

    static std::string GetRarityDisplayName(EChipRarityType rarity);
    // The rarities of weight 1 or more, lowest first, as shares of all the row's rarity weights.
    static std::vector<ProbabilityData> BuildProbabilities(const VanguardChipDropDataSO& row);
    void OnRarityDetailClicked(EChipRarityType rarity);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void UpdateProbabilityDisplay();
    void ClearRows();
    void Close();

    EVanguardChestType _chest = EVanguardChestType::Standard;
    std::vector<engine::Ref<engine::Node>> _rows;
};

class VanguardPityChipButton : public engine::Component {
public:
    static constexpr std::string_view PityPendingTypeId = "VanguardPity";

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiText> _countText;
    engine::Ref<engine::Node> _readyBadge, _plusObject;
    engine::Ref<engine::UiImage> _chipIcon;
    FIELDS(_button, _countText, _readyBadge, _plusObject, _chipIcon)

    void Setup(EVanguardChestType chest, std::function<void()> onClaimed);
    void Refresh();

private:
    void OnDestroy() override;
    void OnClicked();
    engine::Task<> OnClickedAsync();
    engine::Task<bool> GrantPityAsync(std::string chipId);
    // The saved choice while it can still be chosen.
    std::optional<std::string> ChosenChip() const;

    EVanguardChestType _chest = EVanguardChestType::Standard;
    std::function<void()> _onClaimed;
    bool _claiming = false;
};

}  // namespace cb
