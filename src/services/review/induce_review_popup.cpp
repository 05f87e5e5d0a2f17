/*
 * Each opening wires the buttons and then emits the full rating, which lights the stars and picks
 * the action button to show. Later taps on stars come back through the same signal, OnSelectStar,
 * so the opening state and a tap share one path. The inquiry and review buttons record the answer
 * before they act; the close button records nothing.
 */
#include "services/review/induce_review_popup.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "services/audio/audio_utils.h"
#include "services/review/review_star.h"
#include "services/review/store_review_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(InduceReviewPopup);

namespace {
// The buttons outlive one opening, so earlier click handlers are cleared first; otherwise a second
// opening would run the handler twice for each click. This also drops handlers added elsewhere.
void Rebind(const engine::Ref<engine::Button>& button, InduceReviewPopup* popup,
            void (InduceReviewPopup::*handler)()) {
    if (!button) return;
    button->onClick.Clear();
    button->OnClick(popup, handler);
}
}  // namespace

void InduceReviewPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void InduceReviewPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _starHandler = OnSelectStar.Connect(this, &InduceReviewPopup::OnStarSelected);
    Rebind(_closeButton, this, &InduceReviewPopup::OnCloseClicked);
    Rebind(_inquiryButton, this, &InduceReviewPopup::OnInquiryClicked);
    Rebind(_goToReviewButton, this, &InduceReviewPopup::OnGoToReviewClicked);
    for (size_t i = 0; i < _starButtons.size(); ++i)
        if (_starButtons[i]) _starButtons[i]->InitStar(int(i), this);
    // Comes after InitStar, which leaves a new star empty and connects it to the signal, and after
    // the popup's own handler is connected; emitted earlier, it would not reach them.
    OnSelectStar.Emit(kAllStars);
}

void InduceReviewPopup::Closed(const UIParams& params) {
    OnSelectStar.Disconnect(_starHandler);  // the stars stay wired: they are set up once
    UIBase::Closed(params);
}

// Index 3, the fourth star, is below kAllStars (4), so the inquiry button shows; index 4 shows the
// review button instead.
void InduceReviewPopup::OnStarSelected(int index) {
    _currentStarIndex = index;
    if (_inquiryButton) _inquiryButton->GetNode()->SetActive(index < kAllStars);
    if (_goToReviewButton) _goToReviewButton->GetNode()->SetActive(index >= kAllStars);
}

void InduceReviewPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<InduceReviewPopup>();
}

void InduceReviewPopup::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    Close();
}

void InduceReviewPopup::OnInquiryClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto review = Managers::Find<StoreReviewManager>()) {
        review->SetAlreadyReview();
        review->OpenInquiryEmail();
    }
    Close();
}

void InduceReviewPopup::OnGoToReviewClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto review = Managers::Find<StoreReviewManager>()) {
        review->SetAlreadyReview();
        review->OpenReview();
    }
    Close();
}

}  // namespace cb
