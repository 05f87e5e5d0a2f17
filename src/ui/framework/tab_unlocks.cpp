/*
 * Answers both tab queries from one process-wide pair of callbacks, checking each for emptiness
 * first; a missing level callback gives level 0.
 */
#include "ui/framework/tab_unlocks.h"

namespace cb {
namespace {
TabUnlocks::Source s_source;
}

bool TabUnlocks::IsTabUnlocked(EBottomTabType tab) {
    return s_source.isTabUnlocked && s_source.isTabUnlocked(tab);
}

int TabUnlocks::RequiredLevel(EBottomTabType tab) {
    return s_source.requiredLevel ? s_source.requiredLevel(tab) : 0;
}

void TabUnlocks::SetSource(Source source) { s_source = std::move(source); }

}  // namespace cb
