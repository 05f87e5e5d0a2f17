/*
 * Builds the probability list from the manager's flip table, its current board and its base
 * chances. Each row with a chance gets a name and a percentage, is filed under a sort class, and
 * leaves the list as a plain slot once sorted. Nothing is cached, so each call reflects the board
 * of that moment.
 */
#include "events/half_anniversary/half_anniversary_probability.h"

#include <algorithm>
#include <tuple>

#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

namespace {

// Sort classes, lowest first. The target's class is chosen before the board is considered, so it
// leads even when opened.
constexpr int kTargetFirst = 0, kClosed = 1, kOpened = 2;

// A skin row reads as the chosen group's skin; without a group, as what kind of skin it stands for.
std::string RowName(const HalfAnniversaryManager& manager, const HalfAnniversaryFlipTableDataData& row,
                    const HalfAnniversaryFlipTableDataData* lightestOtherSkin) {
    // A row that resolves to no currency, or whose currency data doesn't load, falls through to
    // the generic names below.
    const ECurrencyType resolved = manager.GetResolvedRowCurrency(&row);
    if (resolved != ECurrencyType::None)
        if (const CurrencyDataSO* data = ItemDisplayComponent::LoadCurrencyData(resolved))
            return UIText::Get(data->currencyName);
    if (!row.isSkin) return std::string(engine::EnumName(row.currencyType));
    if (row.IsTarget) return UIText::Get("HalfAnniversary_ProbHeroSkin");
    if (lightestOtherSkin && lightestOtherSkin->index == row.index)
        return UIText::Get("HalfAnniversary_ProbUnitSkin");
    return UIText::Get("HalfAnniversary_ProbWeaponSkin");
}

}  // namespace

std::string HalfAnniversaryFlipProbabilityDataSource::GetListTitle() {
    return UIText::Get("HalfAnniversary_ProbabilityTitle");
}

std::vector<GachaProbabilitySlotData> HalfAnniversaryFlipProbabilityDataSource::GetProbabilityItems() {
    if (!_manager) return {};
    const auto& table = _manager->FlipTable();
    std::vector<const HalfAnniversaryFlipTableDataData*> otherSkins;
    for (const auto& row : table)
        if (row.isSkin && !row.IsTarget) otherSkins.push_back(&row);
    // Sorted by weight to find the lightest skin that is not the target, which RowName labels as
    // the unit skin and the others as weapon skins. On equal weights the earlier table row wins.
    engine::StableSort(otherSkins, [](const auto* a, const auto* b) { return a->weight < b->weight; });
    const HalfAnniversaryFlipTableDataData* lightest = otherSkins.empty() ? nullptr : otherSkins.front();

    const std::vector<int32_t>& board = _manager->FlipBoard();
    struct Entry {
        int order;
        float base;
        GachaProbabilitySlotData slot;
    };
    std::vector<Entry> entries;
    for (const auto& row : table) {
        const float base = _manager->GetRowProbability(&row).first;
        if (base <= 0) continue;
        const std::string name = RowName(*_manager, row, lightest);
        // The board holds row indexes by card slot, with -1 for face down, so a row is opened when
        // its index appears anywhere.
        const bool opened = std::find(board.begin(), board.end(), row.index) != board.end();
        GachaProbabilitySlotData slot;
        // An amount of 1500 reads "name x1,500"; a single item shows the name alone.
        slot.label = row.amount >= 2 ? engine::Compose("{0} x{1:N0}", name, row.amount) : name;
        // The base chance is a fraction: 0.05 is shown as 5.
        slot.probability = opened ? 0 : base * 100;
        entries.push_back({row.IsTarget ? kTargetFirst : opened ? kOpened : kClosed, base, slot});
    }
    // Compares the base chance and not the displayed one, so opened rows, all shown at 0, still
    // run from rarest to most common.
    engine::StableSort(entries, [](const Entry& a, const Entry& b) {
        return std::tie(a.order, a.base) < std::tie(b.order, b.base);
    });
    std::vector<GachaProbabilitySlotData> items;
    for (Entry& entry : entries) items.push_back(std::move(entry.slot));
    return items;
}

}  // namespace cb
