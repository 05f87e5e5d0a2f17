// What a mode's battle part asks of its manager: the manager's answer, or the standard battle's
// when the manager is not there.
#pragma once
#include <type_traits>
#include <utility>

#include "core/managers/managers.h"

namespace cb {

template <class Manager, class R, class... Params, class... Args>
R AskManager(R (Manager::*call)(Params...) const, std::type_identity_t<R> none, Args&&... args) {
    engine::Ref<Manager> manager = Managers::Find<Manager>();
    return manager ? (manager.Get()->*call)(std::forward<Args>(args)...) : none;
}

// The same for a question that the manager's class does not mark const.
template <class Manager, class R, class... Params, class... Args>
R AskManager(R (Manager::*call)(Params...), std::type_identity_t<R> none, Args&&... args) {
    engine::Ref<Manager> manager = Managers::Find<Manager>();
    return manager ? (manager.Get()->*call)(std::forward<Args>(args)...) : none;
}

// A call that changes the manager; nothing happens without one.
template <class Manager, class R, class... Params, class... Args>
void TellManager(R (Manager::*call)(Params...), Args&&... args) {
    if (engine::Ref<Manager> manager = Managers::Find<Manager>())
        (manager.Get()->*call)(std::forward<Args>(args)...);
}

}  // namespace cb
