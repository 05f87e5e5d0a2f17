// The invitation to rate the game: five stars, all lit at first, and the action that fits the
// chosen number: the store's review for five, a mail to support for fewer.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
}

namespace cb {

class ReviewStar;

class InduceReviewPopup : public UIBase {
public:
    static constexpr int kStarCount = 5;
    static constexpr int kAllStars = kStarCount - 1;

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _inquiryButton;
    engine::Ref<engine::Button> _goToReviewButton;
    std::vector<engine::Ref<ReviewStar>> _starButtons;
    FIELDS(_closeButton, _inquiryButton, _goToReviewButton, _starButtons)

    // Raised with the chosen star's index, 0 to 4; the stars and the popup listen.
    engine::Signal<int> OnSelectStar;
    int CurrentStarIndex() const { return _currentStarIndex; }

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void OnCloseClicked();
    void OnInquiryClicked();
    void OnGoToReviewClicked();

protected:
    void OnCreate() override;

private:
    void OnStarSelected(int index);
    void Close();

    int _currentStarIndex = -1;
    uint64_t _starHandler = 0;
};

}  // namespace cb
