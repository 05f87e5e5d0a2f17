// The guide line under the cards.
#pragma once
#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace engine {
class UiText;
}

namespace cb {

class CardSelectionGuideService : public engine::Object {
public:
    // A null text is accepted and turns every update into a no-op.
    explicit CardSelectionGuideService(engine::Ref<engine::UiText> guideText)
        : _guideText(std::move(guideText)) {}

    // True asks for the bonus pick's text, false for the general acquisition text.
    void UpdateGuide(bool isEliteSelection);
    void UpdateGuideForLucky();

private:
    void Show(const char* key);
    engine::Ref<engine::UiText> _guideText;
};

}  // namespace cb
