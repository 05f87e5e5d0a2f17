/*
 * Works out the bunker's figures afresh at each opening and writes them into the popup's texts.
 * Opened starts from the health of the default base row, lets BaseController add the shares of the
 * progression systems, forms the totals and shows each number through one rounding helper. Nothing
 * is kept between openings, so a change made while the popup is open appears at the next one.
 */
#include "battle/bunker/screens/bunker_stats_popup_ui.h"

#include "battle/bunker/base_controller.h"
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(BunkerStatsPopupUI, "_backgroundButton", "_baseDamageReductionText");

namespace {
constexpr int32_t kDefaultBaseId = 1;
// Used in two cases: there is no resource manager, or no loaded row has the default id.
constexpr float kFallbackHealth = 3000;

float DefaultBaseHealth() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return kFallbackHealth;
    // Null entries are skipped and the first matching row wins.
    for (const auto& row : resources->LoadAllCached<BaseDataSO>(BaseSystemManager::kBaseDataFolder))
        if (row && row->id == kDefaultBaseId) return row->maxHealth;
    return kFallbackHealth;
}

void Show(engine::UiText* text, float value) {
    // Rounding happens here, after the sums. Shares of 100.4 and 50.4 show as 100 and 50, yet
    // their sum of 150.8 shows as 151.
    if (text) text->SetText(std::to_string(engine::RoundToInt(value)));
}
}  // namespace

void BunkerStatsPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &BunkerStatsPopupUI::Close);
    if (_backgroundButton) _backgroundButton->OnClick(this, &BunkerStatsPopupUI::Close);
}

void BunkerStatsPopupUI::OnDestroy() {
    // Takes back the two connections made in OnCreate.
    if (_closeButton) _closeButton->onClick.DisconnectOwner(this);
    if (_backgroundButton) _backgroundButton->onClick.DisconnectOwner(this);
}

void BunkerStatsPopupUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<BunkerStatsPopupUI>();
}

void BunkerStatsPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    BaseController::BunkerStatsData stats;
    stats.baseHealth = DefaultBaseHealth();
    // Has to run before the totals are formed, since it fills the shares they add up.
    BaseController::AddProgressionShares(stats);
    // For example, 3000 from the base, 500 from levels, 200 from skills and 100 from chips give
    // 3800.
    stats.totalHealth = stats.baseHealth + stats.upgradeHealth + stats.skillHealth + stats.chipHealth;
    stats.totalDamageReduction =
        stats.upgradeDamageReduction + stats.skillDamageReduction + stats.chipDamageReduction;
    Show(_baseHealthText.Get(), stats.baseHealth);
    Show(_baseDamageReductionText.Get(), stats.baseDamageReduction);
    Show(_upgradeHealthText.Get(), stats.upgradeHealth);
    Show(_upgradeDamageReductionText.Get(), stats.upgradeDamageReduction);
    Show(_skillHealthText.Get(), stats.skillHealth);
    Show(_skillDamageReductionText.Get(), stats.skillDamageReduction);
    Show(_chipHealthText.Get(), stats.chipHealth);
    Show(_chipDamageReductionText.Get(), stats.chipDamageReduction);
    Show(_totalHealthText.Get(), stats.totalHealth);
    Show(_totalDamageReductionText.Get(), stats.totalDamageReduction);
}

}  // namespace cb
