// The stage play service that a mode's battle part keeps for the battle being built: made anew
// for each battle, the last one told to clean up and gone.
#pragma once
#include "battle/flow/stage/base_stage_play_service.h"
#include "engine/object/ref.h"

namespace cb {

template <class Service>
class ModeStagePlay {
public:
    void Start(IStageServiceContext& context) {
        End();
        auto* service = new Service();
        service->Initialize(&context);
        _service = engine::Ref<Service>(service);
    }
    void End() {
        if (Service* service = _service.Get()) {
            service->Cleanup();
            service->Destroy();
        }
        _service = {};
    }
    Service* Get() const { return _service.Get(); }

private:
    engine::Ref<Service> _service;
};

}  // namespace cb
