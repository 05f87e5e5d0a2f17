// A text field: tapped, it takes the keyboard; typed text goes in (up to its limit, filtered by its
// content type), Backspace takes the last character out, Enter submits and lets go. Its label shows
// the text literally, or dots for a password; the placeholder shows the hint while it is empty, with
// the caret at its head while focused.
#pragma once
#include <string>

#include "engine/signals/signal.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/values/enum_names.h"

namespace engine {

class TextInput : public Selectable, public KeyboardHandler {
public:
    CB_MEMBER_ENUM(ContentType, uint8_t, Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password)

    std::string text;
    std::string hint;        // shown by the placeholder while empty
    int characterLimit = 0;  // in UTF-16 units, as the server counts; 0 for none
    ContentType contentType = ContentType::Standard;
    Ref<Graphic> label;        // shows the text; must be a TextDisplay
    Ref<Graphic> placeholder;  // shows the hint; must be a TextDisplay
    Signal<std::string> onValueChanged;
    Signal<std::string> onEndEdit;
    Signal<std::string> onSubmit;
    // Where a paste comes from (the platform's clipboard).
    static inline std::function<std::string()> clipboard;
    // Where a copy goes (the platform's clipboard); nothing is copied while it is unset.
    static inline std::function<void(const std::string&)> copyToClipboard;

    void SetText(std::string value, bool notify = true);
    bool Focused() const;
    void Focus();
    void Blur();
    // The text with its caret while focused: what the label shows, but where the hint stands in for
    // an empty text.
    std::string DisplayedText() const;

    unsigned HandledEvents() const override { return kDown | kUp | kClick; }
    void OnPointerClick(PointerEvent&) override;
    void OnTextTyped(const std::string& typed) override;
    void OnKey(Key key, uint8_t modifiers) override;
    void OnFocusChanged(bool focused) override;

    template <typename V>
    void VisitFields(V&& visit) {
        VisitSelectableFields(visit);
        visit("text", text);
        visit("hint", hint);
        visit("characterLimit", characterLimit);
        visit("contentType", contentType);
        visit("label", label);
        visit("placeholder", placeholder);
    }

private:
    void Awake() override;
    void OnDisable() override;
    // Drops what the content type does not allow and cuts at the limit.
    std::string Filter(const std::string& typed) const;
    void Show();
    bool focused_ = false;
};

}  // namespace engine
