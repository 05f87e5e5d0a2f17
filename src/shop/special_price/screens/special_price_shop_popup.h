// The special-price shop as a popup: the theme's title picture, the bundles on sale now and the
// time left; it closes with a toast when the sale ends.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "shop/special_price/screens/special_price_shop_screen.h"

namespace engine {
class Animator;
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class SpecialPriceShopPopup : public SpecialPriceShopScreen {
public:
    // The art of one theme. An empty title or close-button name leaves the sprite already shown,
    // whereas slotBackground is handed to the rows even when empty.
    struct ThemeView {
        ESpecialPriceTheme theme = ESpecialPriceTheme::Minion;
        std::string titleKorean;
        std::string titleOther;
        std::string slotBackground;
        std::string closeButton;
        FIELDS(theme, titleKorean, titleOther, slotBackground, closeButton)
    };

    engine::Ref<engine::Node> _contentParent;
    // Name of the row template that Opened passes to the list.
    std::string _itemTemplate = "SpecialPriceShopItemUI";
    engine::Ref<engine::UiText> _timerText;
    engine::Ref<engine::UiImage> _titleImageKorean;
    engine::Ref<engine::UiImage> _titleImageOther;
    engine::Ref<engine::UiImage> _closeButtonImage;
    // Searched in order by ApplyThemeView, so of two entries with the same theme the first wins.
    std::vector<ThemeView> _themeViews;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    FIELDS(_contentParent, _itemTemplate, _timerText, _titleImageKorean, _titleImageOther, _closeButtonImage,
           _themeViews, _animator, _closeButton, _backgroundButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    // Reached from both buttons and, through the base class, from the end of the sale.
    void ClosePopup() override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void InitializeComponents();
    void ApplyThemeView();
    // Does nothing without an image; otherwise sets a non-empty sprite and then shows or hides the
    // node.
    static void ApplyTitleImage(engine::UiImage* image, const std::string& sprite, bool show);
    engine::UiText* TimerText() const override { return _timerText.Get(); }
    std::string FailureFallback() const override;

    // Derived from the current theme at each opening and read right afterwards by the list's
    // Build; empty when no view matches.
    std::string _activeSlotBackground;
};

}  // namespace cb
