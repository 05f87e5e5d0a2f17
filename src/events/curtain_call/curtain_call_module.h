// The base of the CurtainCall event's modules: plain objects that the manager creates once,
// initialises while the event runs and cleans up when it ends. A module knows only its owner and
// finds every other manager itself. Modules are engine objects, so their tasks pin them.
#pragma once
#include "engine/object/object.h"

namespace cb {

class CurtainCallManager;

class CurtainCallModuleBase : public engine::Object {
public:
    virtual ~CurtainCallModuleBase() = default;
    virtual bool IsInitialized() const { return _isInitialized; }
    // Runs the module's own set-up once, with the owner already set.
    virtual void Initialize(CurtainCallManager* owner) {
        if (_isInitialized) return;
        _owner = owner;
        OnInitialize();
        _isInitialized = true;
    }
    virtual void Cleanup() {
        if (!_isInitialized) return;
        OnCleanup();
        _owner = nullptr;
        _isInitialized = false;
    }

protected:
    virtual void OnInitialize() {}
    virtual void OnCleanup() {}
    CurtainCallManager* Owner() const { return _owner; }

private:
    CurtainCallManager* _owner = nullptr;
    bool _isInitialized = false;
};

}  // namespace cb
