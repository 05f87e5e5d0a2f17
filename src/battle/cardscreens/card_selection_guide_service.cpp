/*
 * Picks a localized text by the stage of the pick and puts it on one text widget, switching the
 * widget on as it does so.
 */
#include "battle/cardscreens/card_selection_guide_service.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"

namespace cb {

void CardSelectionGuideService::UpdateGuide(bool isEliteSelection) {
    Show(isEliteSelection ? "card_selection_guide_bonus" : "card_acquisition_guide");
}

void CardSelectionGuideService::UpdateGuideForLucky() { Show("card_selection_guide_lucky"); }

void CardSelectionGuideService::Show(const char* key) {
    // A screen without a guide widget is allowed; every call then does nothing.
    if (!_guideText) return;
    _guideText->SetText(LocalizationManager::GetLocalizedText(key));
    _guideText->GetNode()->SetActive(true);
}

}  // namespace cb
