// The small popup of the bunker screen that breaks the bunker's health and damage reduction down
// by source: its base row, the levels, the skills and the chips.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class BunkerStatsPopupUI : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _backgroundButton;
    engine::Ref<engine::UiText> _baseHealthText, _baseDamageReductionText, _upgradeHealthText,
        _upgradeDamageReductionText, _skillHealthText, _skillDamageReductionText, _chipHealthText,
        _chipDamageReductionText, _totalHealthText, _totalDamageReductionText;
    FIELDS(_closeButton, _backgroundButton, _baseHealthText, _baseDamageReductionText, _upgradeHealthText,
           _upgradeDamageReductionText, _skillHealthText, _skillDamageReductionText, _chipHealthText,
           _chipDamageReductionText, _totalHealthText, _totalDamageReductionText)

    void Opened(const UIParams& params) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Close();
};

}  // namespace cb
