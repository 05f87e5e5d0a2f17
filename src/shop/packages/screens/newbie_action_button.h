// The one button of a newbie package, for the screen and the embedded panel alike: the store's
// price before the purchase, the claim of every day due after it ("claim (3)"), or a countdown
// to the next day, which turns into the claim by itself; "claimed" once all is taken.
#pragma once
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/values/date_time.h"
#include "shop/packages/screens/package_cells.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class NewbiePackageManager;

class NewbieActionButton {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::UiText> text;
    engine::Ref<engine::UiImage> image;
    std::string purchasableSprite;
    std::string claimableSprite;
    std::string disabledSprite;

    void Refresh(const std::string& productId);
    // Once a game second while it counts down.
    void Update();
    void StopCountdown() { _countdownActive = false; }
    // "hh:mm:ss" below a day, "1d hh:mm:ss" from a day on.
    static std::string FormatCountdownTime(engine::TimeSpan left);

private:
    void SetState(const std::string& sprite, bool clickable);
    void SetCountdownState(const std::string& productId);
    bool WriteCountdown();

    std::string _productId;
    engine::DateTime _target;
    bool _countdownActive = false;
    SecondBeat _beat{true};
};

}  // namespace cb
