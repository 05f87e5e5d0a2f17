// Makes the links written into a text tappable: a link whose id names a place of the game opens
// it, a web address opens in the browser, anything else does nothing.
#pragma once
#include <string_view>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class UiText;
}

namespace cb {

class NoticeLinkHandler : public engine::Component, public engine::PointerHandler {
public:
    static constexpr std::string_view HTTP_PREFIX = "http://";
    static constexpr std::string_view HTTPS_PREFIX = "https://";

    engine::Ref<engine::UiText> _text;
    FIELDS(_text)

    unsigned HandledEvents() const override { return kClick; }
    void OnPointerClick(engine::PointerEvent& event) override;
    static void DispatchLinkAction(std::string_view linkId);

private:
    void Awake() override;
};

}  // namespace cb
