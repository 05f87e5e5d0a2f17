// The language popup of the settings screen: one button per language, the one in use disabled.
// Choosing asks for confirmation; a confirmed change selects and stores the locale, closes every
// popup and loads the lobby again, so every screen is rebuilt in the new language.
#pragma once
#include <array>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LanguageSelectionPopupUI : public UIBase {
public:
    static constexpr float BACKGROUND_FADE_DURATION = 0.15f;
    static constexpr float POPUP_SCALE_DURATION = 0.3f;
    static constexpr float POPUP_HIDE_DURATION = 0.2f;
    static constexpr int kAppliedSettleMs = 100;
    static constexpr int kPopupsClosedSettleMs = 200;

    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::UiGroup> _popupCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _koreanButton, _englishButton, _japaneseButton, _chineseButton;
    engine::Ref<engine::UiText> _koreanText, _englishText, _japaneseText, _chineseText;
    engine::Ref<engine::Node> _unSelectedKoreanButton, _unSelectedEnglishButton, _unSelectedJapaneseButton,
        _unSelectedChineseButton;
    // The faces of the language in use and of the others: the one in use reads as chosen, as a
    // chosen option does elsewhere, where the veil over the others alone hardly told it apart.
    std::string _inUseSprite, _otherSprite;
    FIELDS(_titleText, _popupContainer, _backgroundCanvasGroup, _popupCanvasGroup, _backgroundButton,
           _closeButton, _koreanButton, _englishButton, _japaneseButton, _chineseButton, _koreanText,
           _englishText, _japaneseText, _chineseText, _unSelectedKoreanButton, _unSelectedEnglishButton,
           _unSelectedJapaneseButton, _unSelectedChineseButton, _inUseSprite, _otherSprite)

    void Opened(const UIParams& params) override;
    void OnLanguageSelected(std::string code);
    static std::string GetLanguageName(std::string_view code);

    // Applies the remembered choice; started by the confirmation and awaited by nobody.
    static engine::Task<> ChangeLanguageAndRestartAsync(std::string code);

protected:
    void OnCreate() override;

private:
    struct Choice {
        std::string_view code;
        engine::Ref<engine::Button>* button;
        engine::Ref<engine::UiText>* caption;
        engine::Ref<engine::Node>* unselectedOverlay;
        engine::Ref<engine::UiImage>* image;
    };
    std::array<Choice, 4> Choices();

    void OnDestroy() override;
    void UpdateCurrentLanguageDisplay();
    void ShowLanguageChangeConfirmation();
    void PlayShowAnimation();
    void PlayHideAnimation();
    void OnCloseButtonClicked();
    void OnHidden();
    void OnShown();
    void CleanupAnimation();
    void SetPopupInput(bool enabled);

    std::string _selectedLocaleCode;
    engine::Ref<engine::Sequence> _animationSequence;
    // Each language button's own image, taken at creation.
    engine::Ref<engine::UiImage> _koreanButtonImage, _englishButtonImage, _japaneseButtonImage,
        _chineseButtonImage;
};

class LanguageChangeConfirmPopupUI : public UIBase {
public:
    engine::Ref<engine::UiText> _languageText;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundCloseButton;
    FIELDS(_languageText, _confirmButton, _closeButton, _backgroundCloseButton)

    void Opened(const UIParams& params) override;

protected:
    void OnCreate() override;

private:
    void OnConfirmClicked();
    void OnCloseClicked();
    void ClosePopup();

    UIAction _onConfirm;
    UIAction _onClose;
};

}  // namespace cb
