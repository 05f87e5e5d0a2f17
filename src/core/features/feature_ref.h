// A kept handle on a feature's manager seen through one of the foundation's interfaces: it tests
// false once the manager is gone, as a Ref does, and -> on a gone one throws MissingObject.
//
//     _badges = FeatureRef<RedDotTree>::Find();
//     if (_badges) _badges->UnregisterComponent(id, this);
#pragma once
#include <typeinfo>

#include "core/managers/i_base_manager.h"
#include "core/managers/managers.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace cb {

template <class I>
class FeatureRef {
public:
    FeatureRef() = default;
    // The manager that implements I now, or an empty handle.
    static FeatureRef Find() {
        FeatureRef found;
        I* as = Managers::FindAs<I>();
        auto* manager = dynamic_cast<IBaseManager*>(as);
        if (!manager) return found;
        found._manager = engine::Ref<engine::Component>(&manager->ManagerComponent());
        found._as = as;
        return found;
    }

    explicit operator bool() const { return static_cast<bool>(_manager); }
    I* Get() const { return _manager ? _as : nullptr; }
    // The manager itself, for what every manager answers (IsInitialized); throws as -> does.
    IBaseManager& Manager() const { return dynamic_cast<IBaseManager&>(*operator->()); }
    I* operator->() const {
        if (!_manager) throw engine::MissingObject(typeid(I).name());
        return _as;
    }

private:
    engine::Ref<engine::Component> _manager;
    I* _as = nullptr;
};

}  // namespace cb
