// The rank-up popup of a bunker skin: the skin at its rank beside the next one (health bonus,
// effect, stars, skill level), the two currencies that can pay, and the confirm button.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BunkerSkinManager;
class CostUIComponent;
class CurrencyManager;
struct BunkerSkinDataSO;

class BunkerSkinRankUpPopupUI : public UIBase {
public:
    engine::Ref<engine::UiImage> skinIcon;
    engine::Ref<engine::UiText> _currentEffectValueText, _currentSkillValueText;
    std::vector<engine::Ref<engine::UiImage>> _currentRankImages;
    engine::Ref<engine::UiText> _nextEffectValueText, _nextSkillValueText;
    std::vector<engine::Ref<engine::UiImage>> _nextRankImages;
    engine::Ref<CostUIComponent> skinCostComponent, materialCostComponent;
    engine::Ref<engine::Button> _confirmButton, _closeButton, _backgroundButton;
    engine::Ref<engine::UiImage> currentSkillIcon, nextSkillIcon;
    engine::Ref<engine::UiText> currentSkillLevelText, nextSkillLevelText;
    std::string starFilledSprite, starEmptySprite;
    FIELDS(skinIcon, _currentEffectValueText, _currentSkillValueText, _currentRankImages,
           _nextEffectValueText, _nextSkillValueText, _nextRankImages, skinCostComponent,
           materialCostComponent, _confirmButton, _closeButton, _backgroundButton, currentSkillIcon,
           nextSkillIcon, currentSkillLevelText, nextSkillLevelText, starFilledSprite, starEmptySprite)

    void Opened(const UIParams& params) override;
    void Initialize();
    void UpdateDisplay();
    void UpdateCostButtons();
    void UpdateConfirmButtonState();
    engine::Task<> RankUpSkinAsync();
    void Close();
    // "bunker_stat_hp" is a label; the value follows it.
    static std::string HealthLine(float addMaxHp);

private:
    void OnCreate() override;

    const BunkerSkinDataSO* _currentSkinData = nullptr;
    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
    engine::Ref<CurrencyManager> _currencyManager;
};

}  // namespace cb
