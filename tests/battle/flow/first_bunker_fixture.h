// The battle's first bunker, for fixtures whose enemies or units need one standing: the base
// system started and bunker 1 made, each given the frames it takes.
#pragma once
#include <gtest/gtest.h>

#include "battle/flow/bunker/base_system_manager.h"
#include "core/managers/managers.h"

namespace cb::testing {

// `frames(n)` runs n of the fixture's frames.
template <class RunFrames>
BaseSystemManager* MakeFirstBunker(RunFrames&& frames) {
    auto* bases = Managers::Instance()->CreateManager<BaseSystemManager>(200, false);
    bases->InitializeAsync().Forget();
    frames(2);
    auto created = bases->CreateBaseAsync(1);
    frames(5);
    EXPECT_TRUE(created.IsDone() && created.Result());
    return bases;
}

}  // namespace cb::testing
