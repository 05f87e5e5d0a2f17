/*
 * Gives the skin tabs' methods bodies that hold only the hero skins UNBUILT marker.
 */
#include "meta/skins/hero_skin_panels.h"

#include "core/managers/unbuilt.h"

namespace cb {

void HeroSkinUI::Refresh() { UNBUILT("hero skins"); }
void HeroSkinUI::ClearSkinEffects() { UNBUILT("hero skins"); }
void WeaponSkinUI::Refresh() { UNBUILT("hero skins"); }

}  // namespace cb
