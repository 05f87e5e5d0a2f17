// The game's standard button: the engine's button that also clicks audibly on every press.
// In markup: <BaseButton style="primary" ref="_buyButton">...</BaseButton>.
#pragma once
#include "engine/ui/button.h"

namespace cb {

class BaseButton : public engine::Button {
public:
    void PlayButtonClickSound();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _isDestroyed = false;
    uint64_t _clickSoundListener = 0;
};

}  // namespace cb
