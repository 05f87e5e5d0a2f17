/*
 * Builds the list of chances when the popup opens and again when it is shown while already open,
 * so the rows follow the current table and start level. A build throws the old rows away, then
 * clones a template node for each slot it can name. Weights come from the roulette service through
 * the manager, names from the wallet's currency data. Closing and destroying both clear the rows.
 */
#include <algorithm>

#include <fmt/format.h>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "events/event_shop/event_reward_probability_popup.h"
#include "events/zozavuzu/zozavuzu_event_panel.h"
#include "events/zozavuzu/zozavuzu_manager.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/stat_rows.h"

namespace cb {

REGISTER_SCREEN(ZozavuzuInfoPopup);

void ZozavuzuInfoPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (auto* button : {&_backgroundButton, &_closeButton}) {
        // Either button may be missing from the layout. Clearing first leaves one listener, so a
        // press calls Close once.
        if (!*button) continue;
        (*button)->onClick.Clear();
        (*button)->OnClick(this, &ZozavuzuInfoPopup::Close);
    }
}

void ZozavuzuInfoPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    Rebuild();
}

void ZozavuzuInfoPopup::OnShowWhileOpen(const UIParams& /*params*/) { Rebuild(); }

void ZozavuzuInfoPopup::Closed(const UIParams& params) {
    Clear();
    UIBase::Closed(params);
}

void ZozavuzuInfoPopup::OnDestroy() {
    for (auto* button : {&_backgroundButton, &_closeButton})
        if (*button) (*button)->onClick.DisconnectOwner(this);
    Clear();
}

void ZozavuzuInfoPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<ZozavuzuInfoPopup>();
}

void ZozavuzuInfoPopup::Clear() {
    if (_probabilityContentParent) {
        // Walks a copy of the child list, since destroying children changes what the parent holds.
        // The template may sit under the same parent and must survive, or the next Rebuild has
        // nothing to clone.
        const std::vector<engine::Node*> children = _probabilityContentParent->Children();
        for (engine::Node* child : children)
            if (child != _probabilityItemTemplate.Get()) child->DestroyImmediate();
    }
    _probabilityItems.clear();
}

// The base chances of the whole group, lightest first; claims and the guard are not shown.
void ZozavuzuInfoPopup::Rebuild() {
    Clear();
    auto manager = Managers::Find<ZozavuzuManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    if (!manager || !manager->RouletteService() || !wallet || !_probabilityItemTemplate ||
        !_probabilityContentParent)
        return;
    const ZozavuzuRouletteService& service = *manager->RouletteService();
    const int32_t level = manager->GetSaveData()->gbEventStartLevel;
    // A copy, because the filter and the sort below must not reach the service's own rows.
    std::vector<JackpotTableData> rows = service.GetSlotDataForLevel(level);
    std::erase_if(rows, [](const JackpotTableData& row) { return row.weight <= 0; });
    std::sort(rows.begin(), rows.end(),
              [](const JackpotTableData& a, const JackpotTableData& b) { return a.weight < b.weight; });
    if (rows.empty()) return;
    // Passing false and nullptr leaves the jackpot and the claimed rows in the total. A weight of
    // 5 in a total of 200 is formatted from that pair, one chance in forty.
    const int32_t total = service.GetTotalWeightForLevel(level, false, nullptr);
    if (total < 1) return;
    for (const JackpotTableData& row : rows) {
        const CurrencyDataSO* data = wallet->GetCurrencyData(row.currencyType);
        if (!data) continue;
        const std::string label =
            fmt::format("{} x{}", LocalizationManager::GetLocalizedText(data->currencyName), row.amount);
        engine::Node* node = _probabilityItemTemplate->Clone(_probabilityContentParent.Get());
        node->SetActive(true);
        // Numbered by rows already built, so a skipped row leaves no gap in the names.
        node->SetName("Row" + std::to_string(_probabilityItems.size() + 1));
        if (auto* item = node->GetComponent<SimpleStatItem>())
            item->Initialize(label, EventRewardProbabilityPopup::FormatProbability(row.weight, total));
        _probabilityItems.emplace_back(node);
    }
}

}  // namespace cb
