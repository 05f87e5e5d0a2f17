// The enemy templates, loaded once for every screen test of this folder.
#pragma once
#include "support/game_templates.h"

namespace cb::testing {

inline void LoadEnemyTemplatesOnce() { LoadTemplateFoldersOnce({"enemies"}); }

}  // namespace cb::testing
