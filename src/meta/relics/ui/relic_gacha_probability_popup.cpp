/*
 * Fills a popup with one row per relic chance when it opens and destroys those rows when it
 * closes. Opening asks the gacha manager for the entries, builds a node from the row template for
 * each, and keeps the nodes in _probabilityItems, the list that DestroyRows empties. Both close
 * buttons end in HidePopup, which goes through the UI manager just as ShowPopup does.
 */
#include "meta/relics/ui/relic_gacha_probability_popup.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/relics/relic_gacha_service.h"
#include "services/audio/audio_utils.h"
#include "shop/gacha/gacha_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(RelicGachaProbabilityPopup);

namespace {
constexpr std::string_view kAmountLabel = "Amount";
constexpr const char* kAmountKey = "relic_gacha_chance_amount";
}  // namespace

void RelicGachaProbabilityPopup::ShowPopup() {
    if (auto ui = UIManager::Find()) ui->Show<RelicGachaProbabilityPopup>();
}

void RelicGachaProbabilityPopup::HidePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<RelicGachaProbabilityPopup>();
}

void RelicGachaProbabilityPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (engine::Button* button : {_closeButton.Get(), _backgroundCloseButton.Get()})
        if (button) button->OnClick(this, &RelicGachaProbabilityPopup::OnCloseClicked);
}

void RelicGachaProbabilityPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    auto gacha = Managers::Find<GachaManager>();
    if (!gacha) return;
    // Rows still held from an earlier opening go first, so a second opening without a close
    // between does not list the chances twice.
    DestroyRows();
    if (_titleText)
        _titleText->SetText(
            LocalizationManager::GetLocalizedText(RelicGachaProbabilityDataSource::LOC_GACHA_TITLE));
    const std::vector<RelicGachaProbabilityEntry> entries = gacha->GetRelicGachaProbabilities();
    // The title is set by now, so without entries or a container the popup still opens, with an
    // empty list.
    if (entries.empty() || !_probabilityContainer) return;
    for (const RelicGachaProbabilityEntry& entry : entries) {
        engine::Node* row =
            engine::TemplateLibrary::Main().Instantiate(_rowPrefab, _probabilityContainer.Get());
        if (!row) continue;
        _probabilityItems.emplace_back(row);
        // The probability is printed as it comes, with no scaling, so it must already be in
        // percent: 1.5 shows as 1.50%.
        if (auto* text = row->GetComponentInChildren<engine::UiText>(true))
            text->SetText(engine::Compose("{0}  {1:F2}%", RelicGachaService::GetGradeLabel(entry.grade),
                                          entry.probability));
        // Each grade comes once for each amount a draw of it gives: the amount tells the rows apart.
        engine::Node* amountNode = row->FindChild(kAmountLabel);
        // The amount text is found by its node's name; a row template without that node still
        // shows grade and chance.
        if (auto* amount = amountNode ? amountNode->GetComponent<engine::UiText>() : nullptr)
            amount->SetText(engine::Compose(LocalizationManager::GetLocalizedText(kAmountKey), entry.amount));
    }
}

void RelicGachaProbabilityPopup::Closed(const UIParams& params) {
    DestroyRows();
    UIBase::Closed(params);
}

void RelicGachaProbabilityPopup::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    HidePopup();
}

void RelicGachaProbabilityPopup::DestroyRows() { DestroyAll(_probabilityItems); }

}  // namespace cb
