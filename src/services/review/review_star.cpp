/*
 * Each star listens to the popup's OnSelectStar signal and fills itself by comparing the chosen
 * index with its own. A tap does not change the star directly: it emits the star's index, and the
 * signal then updates the whole row.
 */
#include "services/review/review_star.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "services/audio/audio_utils.h"
#include "services/review/induce_review_popup.h"
#include "services/review/store_review_manager.h"

namespace cb {

REGISTER_COMPONENT(ReviewStar, "_starButton");

void ReviewStar::InitStar(int index, InduceReviewPopup* popup) {
    // The popup calls this at every opening, and a second connection would make one tap emit
    // twice. A null popup leaves the star unwired, so a later call can still succeed.
    if (_isInit || !popup) return;
    _isInit = true;
    _index = index;
    _popup = engine::Ref<InduceReviewPopup>(popup);
    // No index is below 0, so -1 leaves the star empty.
    UpdateFill(-1);
    popup->OnSelectStar.Connect(this, &ReviewStar::UpdateFill);
    // The star's own button when the layout binds none apart.
    if (!_starButton) _starButton = engine::Ref<engine::Button>(GetNode()->GetComponent<engine::Button>());
    if (_starButton) _starButton->OnClick(this, &ReviewStar::OnTap);
}

void ReviewStar::UpdateFill(int selectedIndex) {
    // With index 3 chosen, stars 0 to 3 are filled and star 4 is empty.
    bool filled = selectedIndex >= _index;
    if (_filledImage) _filledImage->SetActive(filled);
    if (_emptyImage) _emptyImage->SetActive(!filled);
}

bool ReviewStar::IsFilled() const { return _filledImage && _filledImage->ActiveSelf(); }

void ReviewStar::OnTap() {
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    if (!_storeReviewManager) _storeReviewManager = Managers::Find<StoreReviewManager>();
    // Any star counts as an answer: the prompt never comes back.
    if (_storeReviewManager) _storeReviewManager->SetAlreadyReview();
    if (_popup) _popup->OnSelectStar.Emit(_index);
}

}  // namespace cb
