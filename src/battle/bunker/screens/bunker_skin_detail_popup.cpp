/*
 * Shows one bunker skin with its picture, health bonus, level and skill text, usually reached from
 * a currency. Opened clears the state of the last opening, picks a skin by the currency in the
 * first parameter, takes an optional rank from the second, and then fills the texts. Two rows can
 * be in play: _currentSkinData gives name and pictures, while DisplayedRow gives the bonus and
 * skill text of the requested rank.
 */
#include "battle/bunker/screens/bunker_skin_detail_popup.h"

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/rarity_label_component.h"

namespace cb {

REGISTER_SCREEN(BunkerSkinDetailPopup, "_skinNameText2", "_rarityLabel", "_skinRarityBackground",
                "_skillImage");

namespace {
// A missing sprite leaves the present picture in place instead of clearing it.
void SetSprite(engine::UiImage* image, const std::optional<Sprite>& sprite) {
    if (image && sprite) image->SetSprite(sprite->path);
}
}  // namespace

void BunkerSkinDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &BunkerSkinDetailPopup::Close);
}

void BunkerSkinDetailPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<BunkerSkinDetailPopup>();
}

void BunkerSkinDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The rank of an earlier opening must not carry over when this one passes none.
    _overrideRank = 0;
    // A currency that names no skin must not show the skin of an earlier opening under its icon.
    _currentSkinData = nullptr;
    _openedCurrencyType = ECurrencyType::None;
    _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    if (!_bunkerSkinManager) return;
    if (const ECurrencyType* currency = params.Get<ECurrencyType>(0)) {
        _openedCurrencyType = *currency;
        // May find nothing; the selection then stays null and the fallback further down fills it.
        TrySelectSkinByCurrency(*currency);
        const CurrencyDataSO* row = _currencyManager ? _currencyManager->GetCurrencyData(*currency) : nullptr;
        if (_rarityLabel && row) {
            _rarityLabel->Initialize(row->rarity);
            const std::string frame = ResourceUtility::GetChipRarityFramePath(row->rarity);
            if (_skinRarityBackground && ResourceUtility::LoadSprite(frame))
                _skinRarityBackground->SetSprite(frame);
        }
    }
    // The rank is optional, and zero or a negative number counts as not given.
    if (const int32_t* rank = params.Get<int32_t>(1); rank && *rank > 0) _overrideRank = *rank;
    // Without a matching currency the first picked skin is shown; if there is none either, both
    // updates leave their texts unchanged.
    if (!_currentSkinData) {
        auto picked = _bunkerSkinManager->GetPickedSkinsFromGroups();
        if (!picked.empty()) _currentSkinData = picked.front();
    }
    UpdateSkinUI();
    UpdateSkillUI();
}

// Selects a skin whose row names the currency as either of its two costs. Rows of rank 1 are
// preferred; other ranks count when no rank 1 row matches.
void BunkerSkinDetailPopup::TrySelectSkinByCurrency(ECurrencyType currency) {
    if (!_bunkerSkinManager) return;
    std::vector<const BunkerSkinDataSO*> matching;
    for (const BunkerSkinDataSO* row : _bunkerSkinManager->GetAllSkinsData())
        if (row && (row->costType1 == currency || row->costType2 == currency)) matching.push_back(row);
    if (matching.empty()) return;
    std::vector<const BunkerSkinDataSO*> first;
    for (const BunkerSkinDataSO* row : matching)
        if (row->rank == 1) first.push_back(row);
    std::vector<const BunkerSkinDataSO*>& pool = first.empty() ? matching : first;
    // The order makes the choice independent of the table's order. Among rank 1 rows the smallest
    // skinId wins, so "a" comes before "b"; without such rows the lowest rank wins, so rank 2
    // comes before 3, with the id deciding ties.
    engine::StableSort(pool, [&](const BunkerSkinDataSO* a, const BunkerSkinDataSO* b) {
        if (first.empty()) return a->rank != b->rank ? a->rank < b->rank : a->id < b->id;
        return a->skinId != b->skinId ? a->skinId < b->skinId : a->id < b->id;
    });
    _currentSkinData = pool.front();
}

// Finds the row of the same skin at the requested rank. With rank 1 selected and 3 requested, it
// looks for the same skinId at rank 3, and falls back to the selected row if the table has none.
const BunkerSkinDataSO* BunkerSkinDetailPopup::DisplayedRow() const {
    if (!_currentSkinData || _overrideRank <= 0 || _overrideRank == _currentSkinData->rank ||
        !_bunkerSkinManager)
        return _currentSkinData;
    for (const BunkerSkinDataSO* row : _bunkerSkinManager->GetAllSkinsData())
        if (row && row->skinId == _currentSkinData->skinId && row->rank == _overrideRank) return row;
    return _currentSkinData;
}

void BunkerSkinDetailPopup::UpdateSkinUI() {
    const BunkerSkinDataSO* row = _currentSkinData;
    if (!row) return;
    const std::string name = UIText::Get(row->skinId + "_name");
    if (_skinNameText) _skinNameText->SetText(name);
    if (_skinNameText2) _skinNameText2->SetText(name);
    SetSprite(_skillImage.Get(), ResourceUtility::GetBunkerSkinSkillIcon(row->skinId));
    // The icon of the opening currency comes first; the skin's own icon stands in when no known
    // currency was passed or its icon is missing.
    std::optional<Sprite> icon;
    if (_openedCurrencyType != ECurrencyType::None && _currencyManager &&
        _currencyManager->GetCurrencyData(_openedCurrencyType))
        icon = ResourceUtility::GetCurrencyIcon(_openedCurrencyType);
    SetSprite(_skinIconImage.Get(), icon ? icon : ResourceUtility::GetBunkerSkinIcon(row->skinId));
    SetSprite(_skinMainImage.Get(), ResourceUtility::GetBunkerSkinIdle(row->skinId));
    if (_maxHpBonusDesc) _maxHpBonusDesc->SetText(UIText::Get("bunker_stat_hp"));
    // DisplayedRow cannot be null here, because it falls back to the selected row, which was
    // tested above.
    if (_maxHpBonusValue) _maxHpBonusValue->SetText(engine::Compose("+{0:F0}", DisplayedRow()->addMaxHp));
    // A requested rank wins, then the rank the player has unlocked, then the row's own. With a
    // rank 1 row and unlocked rank 4, the text shows 4; a requested 2 shows 2.
    int32_t level = row->rank;
    if (_overrideRank >= 1)
        level = _overrideRank;
    else if (_bunkerSkinManager && _bunkerSkinManager->GetCurrentUnlockedRank(row->skinId) >= 1)
        level = _bunkerSkinManager->GetCurrentUnlockedRank(row->skinId);
    if (_skillLevelText) _skillLevelText->SetText(UIText::Format("level_format", {std::to_string(level)}));
}

// Uses the requested rank's row, so the description matches the health bonus beside it.
void BunkerSkinDetailPopup::UpdateSkillUI() {
    if (_skillDescriptionText && _bunkerSkinManager && DisplayedRow())
        _skillDescriptionText->SetText(_bunkerSkinManager->GetEffectDescription(DisplayedRow()));
}

}  // namespace cb
