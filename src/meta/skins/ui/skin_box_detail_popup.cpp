/*
 * Adds a list of drop chances to the shared item detail when the item is a skin box.
 * UpdateItemDisplay lets the base draw first, then ShowSkinDropList loads the box's drop row,
 * keeps its usable slots and clones one cell for each. FindSkinOfToken links a token to its skin
 * family, both for the picture in a cell and for the popup that a press opens. The clones are
 * recorded in _spawnedSkinItems and destroyed before each new list and on closing.
 */
#include "meta/skins/ui/skin_box_detail_popup.h"

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "core/assets/resource_utility.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/detail/item_drop_rate_slot.h"
#include "ui/widgets/rarity_label_component.h"
#include "ui/widgets/skin_box_item_display_component.h"

namespace cb {

REGISTER_SCREEN(SkinBoxDetailPopupUI, "_contentRectTransform", "_popupContainer", "_backgroundCanvasGroup",
                "_backgroundButton", "_itemRarityLabel", "_itemQuantityText", "_itemDropRateSlotList",
                "_acquisitionPathScrollContent", "_acquisitionPathDisplayPrefab");

namespace {
// This count is subtracted from the number of skins before the content is stretched.
constexpr int kListedWithoutGrowth = 5;

// The first skin family whose rows the token pays for, in the order hero, weapon, unit, bunker:
// the name of its detail popup and the skin's own picture, which tells tokens of one rarity apart.
struct SkinOfToken {
    const char* detailPopup = nullptr;
    std::optional<Sprite> picture;
};

// The first match wins, so a token used by both a weapon and a unit skin resolves to the weapon. A
// family whose manager is missing is skipped, and a token that matches nothing gives a null popup
// name and no picture.
SkinOfToken FindSkinOfToken(ECurrencyType skin) {
    if (auto skins = Managers::Find<SkinManager>())
        for (ESkinType side : {ESkinType::Hero, ESkinType::Weapon})
            for (const SkinDataSO* row : skins->GetAllSkinsData(side))
                if (row->RankUpCurrencyType() == skin)
                    return {side == ESkinType::Hero ? "HeroSkinDetailPopup" : "WeaponSkinDetailPopup",
                            row->SkinIcon()};
    // Unit and bunker rows can name two cost currencies, and a match on either one counts.
    if (auto units = Managers::Find<UnitSkinManager>())
        for (const UnitSkinDataSO* row : units->GetAllSkinsData())
            if (row->costType1 == skin || row->costType2 == skin)
                return {"UnitSkinDetailPopup", ResourceUtility::GetUnitSkinIcon(row->unitSkinId)};
    if (auto bunker = Managers::Find<BunkerSkinManager>())
        for (const BunkerSkinDataSO* row : bunker->GetAllSkinsData())
            if (row->costType1 == skin || row->costType2 == skin)
                return {"BunkerSkinDetailPopup", ResourceUtility::GetBunkerSkinIcon(row->skinId)};
    return {};
}
}  // namespace

void SkinBoxDetailPopupUI::UpdateItemDisplay() {
    ItemDetailPopupUI::UpdateItemDisplay();
    const CurrencyDataSO* box = CurrentRow();
    if (!box) return;
    // An item that is not a box still gets the base's detail, with the skin list hidden.
    if (Managers::Find<CurrencyManager>() && IsSkinBoxType(box->currencyType))
        ShowSkinDropList(box->currencyType);
    else
        HideSkinList();
}

// The chances add up to 100 up to rounding; the popup grows by one row of chances for two or
// more skins.
void SkinBoxDetailPopupUI::ShowSkinDropList(ECurrencyType box) {
    if (_skinListContainer) _skinListContainer->SetActive(true);
    // The popup can draw again while cells from an earlier box exist; without this the lists would
    // pile up.
    ClearSkinList();
    const SkinDropDataSO* row = LoadSkinDropData(box);
    if (!row) {
        HideSkinList();
        return;
    }
    const auto pairs = CollectSkinWeightPairs(*row);
    if (pairs.empty()) {
        HideSkinList();
        return;
    }
    // The total covers only the kept slots, so the chances relate to what is listed. Weights 1, 1
    // and 2 give a total of 4 and chances of 25, 25 and 50. As at least one weight above 0 is
    // present, the later division has a divisor.
    int32_t total = 0;
    for (const auto& [skin, weight] : pairs) total += weight;
    for (const auto& [skin, weight] : pairs) CreateSkinItem(skin, weight, total);
    // Seven skins pass 2 and three skins pass -2, so the argument can be negative.
    StretchContentSize(static_cast<int>(pairs.size()) - kListedWithoutGrowth);
}

const SkinDropDataSO* SkinBoxDetailPopupUI::LoadSkinDropData(ECurrencyType box) {
    auto wallet = Managers::Find<CurrencyManager>();
    // A missing wallet looks the same to the caller as a box without drop data: the list is
    // hidden.
    return wallet ? wallet->GetSkinDropData(box) : nullptr;
}

std::vector<std::pair<ECurrencyType, int32_t>> SkinBoxDetailPopupUI::CollectSkinWeightPairs(
    const SkinDropDataSO& row) {
    std::vector<std::pair<ECurrencyType, int32_t>> pairs;
    // A slot without a skin has nothing to draw, and a weight of 0 or less would distort the
    // total.
    for (const SkinDropSlot& slot : row.slots)
        if (slot.skin != ECurrencyType::None && slot.weight > 0) pairs.emplace_back(slot.skin, slot.weight);
    return pairs;
}

void SkinBoxDetailPopupUI::CreateSkinItem(ECurrencyType skin, int32_t weight, int32_t totalWeight) {
    if (!_skinItemTemplate || !_skinListScrollContent) return;
    engine::Node* node = _skinItemTemplate->Clone(_skinListScrollContent.Get());
    node->SetName(engine::EnumName(skin));
    // The clone is activated on its own, so the template can stay hidden.
    node->SetActive(true);
    _spawnedSkinItems.emplace_back(node);
    auto* cell = node->GetComponent<SkinBoxItemDisplayComponent>();
    if (!cell) {
        // The entry recorded above stays in the list, which is why ClearSkinList tests each one
        // before destroying it.
        node->DestroyImmediate();
        return;
    }
    cell->SetupItem(skin, 1);
    // The skin's own picture is applied after SetupItem; when there is none, the cell keeps the
    // icon it has.
    if (const auto picture = FindSkinOfToken(skin).picture; picture && cell->_itemIcon)
        cell->_itemIcon->SetSprite(picture->path);
    cell->SetShowDetailPopup(false);
    // A press reports to this popup, which opens the skin's detail in place of the cell's own
    // popup.
    cell->OnItemClicked.Connect(this, &SkinBoxDetailPopupUI::ShowSkinDetailPopup);
    // The casts come before the division, since whole-number division would turn every share below
    // the total into 0.
    cell->SetProbability(static_cast<float>(weight) / static_cast<float>(totalWeight) * 100.0f);
}

void SkinBoxDetailPopupUI::ShowSkinDetailPopup(ECurrencyType skin, int) {
    if (!UIManager::Find()) return;
    // The name must match a registered screen. The token travels as parameter 0, where the skin
    // popups look for it, and no rank is sent. A token without a skin opens nothing.
    if (const char* popup = FindSkinOfToken(skin).detailPopup)
        ScreenRegistry::ShowByName(popup, UIParams{skin});
}

void SkinBoxDetailPopupUI::ClearSkinList() {
    for (auto& item : _spawnedSkinItems)
        if (item) item->DestroyImmediate();
    _spawnedSkinItems.clear();
}

void SkinBoxDetailPopupUI::HideSkinList() {
    if (_skinListContainer) _skinListContainer->SetActive(false);
}

void SkinBoxDetailPopupUI::Closed(const UIParams& params) {
    // The cells go before the base closes, so none are left over for the next opening.
    ClearSkinList();
    ItemDetailPopupUI::Closed(params);
}

}  // namespace cb
