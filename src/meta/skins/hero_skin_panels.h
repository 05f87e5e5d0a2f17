// The hero skin and weapon skin tabs of the hero upgrade screen. Only what that screen calls is
// declared so far.
#pragma once
#include "engine/scene/component.h"

namespace cb {

class HeroSkinUI : public engine::Component {
public:
    // UNBUILT("hero skins"): redraws the owned hero skins.
    void Refresh();
    // UNBUILT("hero skins"): turns the preview's skin effects off.
    void ClearSkinEffects();
};

class WeaponSkinUI : public engine::Component {
public:
    // UNBUILT("hero skins"): redraws the owned weapon skins.
    void Refresh();
};

}  // namespace cb
