// The running manager of a kind, for fixtures that reach into the game's services: a missing one
// fails the test under the kind's name as written.
#pragma once
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/managers/managers.h"
#include "engine/object/type_name.h"

namespace cb::testing {

template <class T>
T* RunningManager() {
    engine::Ref<T> manager = Managers::Find<T>();
    EXPECT_TRUE(manager) << "no " << engine::ShortTypeName(typeid(T).name()) << " is running";
    return manager.Get();
}

}  // namespace cb::testing
