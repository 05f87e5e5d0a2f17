// One tab of the limited package popup: the package's name with its pack number, and its own
// countdown, which turns to "expired" when the window has run out.
#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "shop/packages/screens/package_cells.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LimitedPackageManager;

class LimitedPackageTabButton : public engine::Component {
public:
    static constexpr engine::Color DeselectedTextColor{0.27f, 0.33f, 0.8f, 1};

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiText> _nameText;
    engine::Ref<engine::UiText> _countdownText;
    engine::Ref<engine::Node> _selectedIndicator;
    engine::Ref<engine::UiImage> _backgroundImage;
    std::string _selectedSprite = "Sprites/UI/Frame/tab_top_selected";
    std::string _normalSprite = "Sprites/UI/Frame/tab_top";
    FIELDS(_button, _nameText, _countdownText, _selectedIndicator, _backgroundImage, _selectedSprite,
           _normalSprite)

    void Initialize(const std::string& productId, int32_t tabIndex);
    void SetSelected(bool selected);
    const std::string& ProductId() const { return _productId; }
    bool IsReforgePackage() const;
    // The number after the last "_" of the id; 1 when there is none.
    static int32_t PackNumber(const std::string& productId);

    engine::Signal<std::string> OnTabClicked;

private:
    void Update() override;
    void OnDestroy() override;
    void OnClick();
    // False once the window has run out: the countdown stops there.
    bool UpdateCountdown();

    std::string _productId;
    engine::Ref<LimitedPackageManager> _packageManager;
    bool _isSelected = false;
    bool _counting = false;
    SecondBeat _beat;
};

}  // namespace cb
