// The sum of the permanent bonuses that owned skins give, for hero skins, weapon skins or unit
// skins: one label-and-value line per bonus, counting the top owned row of each skin.
#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class SimpleStatItem;
class SkinManager;
class UnitSkinManager;

CB_ENUM(ESkinEffectSource, int32_t, Hero = 0, Weapon = 1, Unit = 2)

class SkinEffectOverviewPopup : public UIBase {
public:
    engine::Ref<engine::Button> _backgroundButton, _closeButton;
    engine::Ref<engine::Node> _statContentParent, _statItemTemplate;
    FIELDS(_backgroundButton, _closeButton, _statContentParent, _statItemTemplate)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void RefreshStatInfo();
    void ClosePanel();
    size_t StatLineCount() const { return _statItems.size(); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void BuildHeroSection();
    void BuildWeaponSection();
    void BuildUnitSection();
    void AddCritItem(float value);
    void AddAllUnitFinalItem(float value);
    void AddUnitFinalItem(EUnitType unit, float value);
    void AddHeroFinalItem(float value);
    void AddRaceTypeItem(ERaceDamageType race, float value);
    void AddFormattedItem(std::string_view key, float value, std::span<const engine::FormatArg> args = {});
    void ClearStatItems();

    std::optional<ESkinEffectSource> _filterSource;
    std::vector<engine::Ref<SimpleStatItem>> _statItems;
    engine::Ref<SkinManager> _skinManager;
    engine::Ref<UnitSkinManager> _unitSkinManager;
};

}  // namespace cb
