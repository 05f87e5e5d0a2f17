// Shown when a login being linked already belongs to another account with progress: the account
// this device plays (left) beside the login's account (right), and two answers. Keeping this
// device's account links the login to it; using the linked account moves this device there
// through the account switch, which asks once more. The popup only reports the answer; the link
// flow waits for it to close and acts on the last answer given, none when it was closed otherwise.
#pragma once
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "server/services/account_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

enum class EAccountDataChoice : int32_t { Cancel = 0, UseGuest = 1, UsePlatform = 2 };

class AccountDataComparisonPopupUI : public UIBase {
public:
    using DecisionCallback = std::function<void(EAccountDataChoice)>;
    static constexpr size_t kParamCount = 5;
    static constexpr std::string_view kLinkAndOverwriteFallback = "Link and Overwrite";
    static constexpr std::string_view kCancelFallback = "Cancel";

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _descriptionText;
    engine::Ref<engine::UiText> _descriptionAddText;
    engine::Ref<engine::UiText> _guestLevelText;
    engine::Ref<engine::UiText> _guestGoldText;
    engine::Ref<engine::UiText> _guestGemText;
    engine::Ref<engine::UiText> _guestStageText;
    engine::Ref<engine::UiText> _guestLastSaveTimeText;
    engine::Ref<engine::UiText> _platformLevelText;
    engine::Ref<engine::UiText> _platformGoldText;
    engine::Ref<engine::UiText> _platformGemText;
    engine::Ref<engine::UiText> _platformStageText;
    engine::Ref<engine::UiText> _platformLastSaveTimeText;
    engine::Ref<engine::Button> _linkAndOverwriteButton;
    engine::Ref<engine::UiText> _linkAndOverwriteButtonText;
    engine::Ref<engine::Button> _cancelButton;
    engine::Ref<engine::UiText> _cancelButtonText;
    float _animationDuration = 0.3f;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _titleText, _descriptionText, _descriptionAddText,
           _guestLevelText, _guestGoldText, _guestGemText, _guestStageText, _guestLastSaveTimeText,
           _platformLevelText, _platformGoldText, _platformGemText, _platformStageText,
           _platformLastSaveTimeText, _linkAndOverwriteButton, _linkAndOverwriteButtonText, _cancelButton,
           _cancelButtonText, _animationDuration)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // The summary of the account this device plays; needs no open popup.
    static PlatformAccountData CreateCurrentGuestAccountData();
    static std::string FormatNumber(int32_t value);
    static std::string FormatDateTime(const std::string& text);

    // The two answers: keep this device's account (link to it), or use the login's account.
    void OnLinkAndOverwriteClicked();
    void OnCancelClicked();

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void Draw(const PlatformAccountData* platform, const PlatformAccountData* guest);
    static void DrawSide(const PlatformAccountData* side, engine::UiText* level, engine::UiText* gold,
                         engine::UiText* gem, engine::UiText* stage, engine::UiText* lastSave);
    void Answer(EAccountDataChoice choice);

    DecisionCallback _onDecisionCallback;
    engine::Ref<engine::Sequence> _showSequence;
};

}  // namespace cb
