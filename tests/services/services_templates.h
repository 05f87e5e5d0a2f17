// The services' screen templates, added once per run to the ones the screen fixture loads.
#pragma once
#include <gtest/gtest.h>

#include "support/game_templates.h"

namespace cb::testing {

inline void LoadServicesTemplatesOnce() { LoadTemplateFoldersOnce({"services"}); }

}  // namespace cb::testing
