/*
 * Holds one line of text, edited at its end. Typed and pasted text comes in through OnTextTyped
 * and Backspace through OnKey, and both end in SetText, which filters, cuts, stores, shows and
 * announces it. Focus and Blur only ask the EventSystem; `focused_` itself changes in
 * OnFocusChanged, which redraws and, on losing focus, emits onEndEdit. Filter reads the current
 * text as well as its argument, so callers must mind what `text` holds when they call it.
 */
#include "engine/ui/text_input.h"

#include <cctype>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_display.h"
#include "engine/values/utf16.h"

namespace engine {

REGISTER_COMPONENT(TextInput, "targetGraphic", "placeholder");

namespace {
constexpr std::string_view kCaret = "|";
constexpr std::string_view kPasswordDot = "\xE2\x97\x8F";  // ●

// In UTF-8, bytes after a character's first have the top bits 10: 0x97 is one, 0xE2 is not.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += !IsContinuationByte(c);
    return n;
}

void Display(const Ref<Graphic>& target, const std::string& text) {
    // The cast gives null both for an unbound reference and for a graphic that is no TextDisplay,
    // and then nothing is shown.
    if (auto* d = dynamic_cast<TextDisplay*>(target.Get())) d->ShowLiteralText(text);
}
}  // namespace

void TextInput::Awake() {
    Selectable::Awake();
    text = Filter(text);
    Show();
}

void TextInput::OnDisable() {
    Selectable::OnDisable();
    if (Focused()) EventSystem::Get().SetFocus(nullptr);
}

bool TextInput::Focused() const { return focused_; }

void TextInput::Focus() {
    if (IsInteractable()) EventSystem::Get().SetFocus(this);
}

void TextInput::Blur() {
    if (Focused()) EventSystem::Get().SetFocus(nullptr);
}

void TextInput::OnPointerClick(PointerEvent&) { Focus(); }

void TextInput::OnFocusChanged(bool focused) {
    focused_ = focused;
    // Show reads `focused_` to place the caret, so the flag is set first.
    Show();
    if (!focused) {
        ObjectPin pin(this);
        onEndEdit.Emit(text);
    }
}

// Treats `typed` as text to be appended to `text`: the sign and point rules look at both. A
// `continue` inside the switch drops the byte by moving the loop on.
std::string TextInput::Filter(const std::string& typed) const {
    std::string kept;
    for (size_t i = 0; i < typed.size(); ++i) {
        // The character tests from cctype are undefined for negative values, which a plain char
        // may hold.
        unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == '\n' || c == '\r' || c == '\t') continue;  // a field holds one line
        bool ascii = c < 0x80;
        switch (contentType) {
            case ContentType::IntegerNumber:
                if (!ascii || !(std::isdigit(c) || (c == '-' && text.empty() && kept.empty()))) continue;
                break;
            case ContentType::DecimalNumber:
                // Typing "1.2.3" into an empty decimal field keeps "1.23", and "-5" typed after
                // "4" adds only "5".
                if (!ascii || !(std::isdigit(c) || c == '.' || (c == '-' && text.empty() && kept.empty())))
                    continue;
                if (c == '.' && (text.find('.') != std::string::npos || kept.find('.') != std::string::npos))
                    continue;
                break;
            case ContentType::Alphanumeric:
                if (!ascii || !std::isalnum(c)) continue;
                break;
            default:
                break;
        }
        kept += typed[i];
    }
    return kept;
}

void TextInput::SetText(std::string value, bool notify) {
    std::string saved = text;
    // Filter must not see the old text: replacing "1.5" with "2.5" would otherwise lose the point
    // and give "25".
    text.clear();
    value = Filter(value);
    // The cut comes after filtering, so dropped characters do not use up the limit.
    if (characterLimit > 0) value = std::string(Utf16Prefix(value, static_cast<size_t>(characterLimit)));
    text = std::move(value);
    Show();
    if (notify && text != saved) {
        ObjectPin pin(this);
        onValueChanged.Emit(text);
    }
}

void TextInput::OnTextTyped(const std::string& typed) {
    if (!IsInteractable()) return;
    std::string added = Filter(typed);
    if (added.empty()) return;
    std::string next = text + added;
    // In a full field the cut removes what was added: with a limit of 3, "abc" plus "d" is "abc"
    // again, and SetText announces nothing.
    if (characterLimit > 0) next = std::string(Utf16Prefix(next, static_cast<size_t>(characterLimit)));
    SetText(std::move(next));
}

void TextInput::OnKey(Key key, uint8_t modifiers) {
    if (!IsInteractable()) return;
    switch (key) {
        case Key::Backspace: {
            if (text.empty()) return;
            std::string next = text;
            while (!next.empty() && IsContinuationByte(next.back())) next.pop_back();
            // The loop above took the continuation bytes and this takes the first byte: for "é"
            // 0xA9 goes there and 0xC3 here. Only one code point is removed, even from a symbol
            // built of several.
            if (!next.empty()) next.pop_back();
            SetText(std::move(next));
            break;
        }
        case Key::Enter: {
            // Listeners may destroy the field, and Blur still uses it after the emit.
            ObjectPin pin(this);
            onSubmit.Emit(text);
            Blur();
            break;
        }
        case Key::Escape:
        case Key::Back:
            Blur();
            break;
        case Key::V:
            // Calling an unset std::function throws. A paste goes the way of typing, so the same
            // filter and limit apply.
            if ((modifiers & kModCtrl) && clipboard) OnTextTyped(clipboard());
            break;
        default:
            break;
    }
}

std::string TextInput::DisplayedText() const {
    std::string shown;
    if (contentType == ContentType::Password)
        for (size_t i = 0, n = CodePoints(text); i < n; ++i) shown += kPasswordDot;
    else
        shown = text;
    if (focused_) shown += kCaret;
    return shown;
}

// The hint stays while nothing is typed, focused or not: the popups focus their fields as they open,
// so a hint that went with the focus was never seen. The caret then stands at the hint's head, where
// the label's own would lie over the hint's letters.
void TextInput::Show() {
    Graphic* p = placeholder.Get();
    // Without a placeholder or a hint, the label draws the caret itself even for an empty text.
    const bool hinted = p && text.empty() && !hint.empty();
    Display(label, hinted ? std::string() : DisplayedText());
    if (p) {
        p->GetNode()->SetActive(text.empty());
        Display(placeholder, hinted && focused_ ? std::string(kCaret) + hint : hint);
    }
}

}  // namespace engine
