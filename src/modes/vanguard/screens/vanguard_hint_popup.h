// The duel mode's warning before a paid or irreversible step (a cell or socket bought, a duel
// offer given up): confirm, cancel, and a toggle that skips the warning for the rest of the
// server's UTC day. Callers go through `Confirm`, which runs the step at once while skipped.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"

namespace engine {
class Button;
class Toggle;
class UiText;
}  // namespace engine

namespace cb {

class VanguardHintPopup : public VanguardPopupBase {
public:
    static constexpr std::string_view SkipDateKey = "Vanguard_HintPopup_SkipDate";

    engine::Ref<engine::Toggle> _skipToggle;
    engine::Ref<engine::UiText> _messageText, _confirmLabel;
    engine::Ref<engine::Button> _confirmButton, _cancelButton, _toggleLabelButton;
    FIELDS(_closeButton, _skipToggle, _messageText, _confirmLabel, _confirmButton, _cancelButton,
           _toggleLabelButton)

    // Asks with `message`; `onConfirm` runs on confirm, or at once when the warning is skipped
    // today. `confirmLabelKey` names the confirm button's text; none keeps the usual one.
    static void Confirm(const std::string& message, std::function<void()> onConfirm,
                        std::optional<std::string> confirmLabelKey);
    // The server clock's UTC date as "yyyy-MM-dd"; none without the clock.
    static std::optional<std::string> Today();
    static bool IsSkippedToday();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnDestroy() override;
    void OnClickConfirm();
    void OnClickCancel();
    void OnClickToggleLabel();
    void ApplyConfirmLabel(const std::string& key);

    std::function<void()> _onConfirm;
    bool _bound = false;
    std::string _defaultConfirmLabelEntry;
    bool _defaultConfirmLabelCached = false;
};

}  // namespace cb
