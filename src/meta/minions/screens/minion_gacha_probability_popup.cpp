/*
 * Turns the drop table into a scrolling list of rewards and their chances. The first opening
 * fetches the table from the minion manager, and each opening then rebuilds the rows from the kept
 * copy. A rebuild clears the old rows, sorts a copy of the table by weight, adds up the weights
 * and hands each row its share of that total. The row component only formats and shows what it is
 * given.
 */
#include "meta/minions/screens/minion_gacha_probability_popup.h"

#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/minions/minion_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_COMPONENT(MinionGachaProbabilityItem);
REGISTER_SCREEN(MinionGachaProbabilityPopup, "_backgroundCloseButton", "_titleText");

namespace {
constexpr float kSmallestShownPercent = 0.01f;
}  // namespace

// Without a currency manager or a data row the enum name stands in for the localized one. The
// amount is added from 1 upward, so 1 gives " x 1" while 0 leaves the bare name.
std::string MinionGachaProbabilityItem::FormatCurrency(ECurrencyType currency, int32_t amount) {
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* row = wallet ? wallet->GetCurrencyData(currency) : nullptr;
    std::string text = row ? UIText::Get(row->currencyName) : std::string(engine::EnumName(currency));
    if (amount >= 1) text += engine::Compose(" x {0}", amount);
    return text;
}

// Weight 5 of a total of 1000 gives "0.50%". Weight 1 of 20000 is 0.005 percent, which two
// decimals can't show faithfully, so it reads "<0.01%"; weight 0 reads the same. The first check
// keeps an empty total from dividing by zero.
std::string MinionGachaProbabilityItem::FormatProbability(int32_t weight, float totalWeight) {
    if (totalWeight <= 0) return "0%";
    const float percent = static_cast<float>(weight) / totalWeight * 100;
    if (percent < kSmallestShownPercent) return "<0.01%";
    return engine::Compose("{0:F2}%", percent);
}

void MinionGachaProbabilityItem::Initialize(ECurrencyType item, int32_t amount, int32_t weight,
                                            float totalWeight) {
    // Both texts must be assigned, or neither is written.
    if (!_currencyText || !_rateText) return;
    _currencyText->SetText(FormatCurrency(item, amount));
    _rateText->SetText(FormatProbability(weight, totalWeight));
}

void MinionGachaProbabilityPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The close button is required for any wiring: without it the background button is left
    // unconnected too, and OnDestroy tests in the same order.
    if (!_closeButton) return;
    _closeButton->OnClick(this, &MinionGachaProbabilityPopup::OnClickClose);
    if (_backgroundCloseButton)
        _backgroundCloseButton->OnClick(this, &MinionGachaProbabilityPopup::OnClickClose);
}

void MinionGachaProbabilityPopup::OnDestroy() {
    if (!_closeButton) return;
    _closeButton->onClick.DisconnectOwner(this);
    if (_backgroundCloseButton) _backgroundCloseButton->onClick.DisconnectOwner(this);
}

void MinionGachaProbabilityPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_titleText) _titleText->SetText(UIText::Get("minion_gacha_rates_title"));
    // A filled table is kept for later openings, while an empty one is asked for again next time.
    if (dropTables.empty())
        if (auto minions = Managers::Find<MinionManager>()) dropTables = minions->GetDropDataList();
    Refresh();
}

void MinionGachaProbabilityPopup::Refresh() {
    // BuildSlots only appends, so the old rows have to go first.
    ClearContents();
    BuildSlots();
}

void MinionGachaProbabilityPopup::BuildSlots() {
    if (_slotPrefab.empty() || !_scrollRect || !_scrollRect->content) {
        engine::Log::Error(
            "[MinionGachaProbabilityPopup] _slotPrefab 또는 _scrollRect가 할당되지 않았습니다.");
        return;
    }
    if (dropTables.empty()) {
        engine::Log::Warn("[MinionGachaProbabilityPopup] 드롭 테이블이 없습니다.");
        return;
    }
    // Sorting works on a copy, which leaves dropTables in its own order. Rows of equal weight keep
    // that order among themselves.
    std::vector<MinionDropDataSO> rows = dropTables;
    engine::StableSortBy(rows, [](const MinionDropDataSO& row) { return row.weight; });
    // The total must be complete before the first row is shown, as each percentage is divided by
    // it. It also counts rows whose item can't be created below.
    float total = 0;
    for (const MinionDropDataSO& row : rows) total += static_cast<float>(row.weight);
    for (const MinionDropDataSO& row : rows) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_slotPrefab, _scrollRect->content->GetNode());
        auto* item = node ? node->GetComponent<MinionGachaProbabilityItem>() : nullptr;
        if (!item) continue;
        item->Initialize(row.currencyType, row.amount, row.weight, total);
        slots.emplace_back(item);
    }
    _scrollRect->SetNormalizedPosition(1, 1);
}

void MinionGachaProbabilityPopup::ClearContents() { DestroyAll(slots); }

void MinionGachaProbabilityPopup::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
