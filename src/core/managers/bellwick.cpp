#include "core/managers/bellwick.h"

#include "core/managers/device_settings.h"
#include "engine/app/startup.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"

namespace cb {
namespace {

engine::Ref<Bellwick> s_bellwick;
const engine::StartupRegistration kBellwick("Bellwick", &Bellwick::Initialize);

}  // namespace

Bellwick* Bellwick::Instance() { return s_bellwick.Get(); }

void Bellwick::Initialize() {
    if (s_bellwick) return;
    engine::Node* node = engine::Node::Create(std::string(kNodeName));
    s_bellwick = engine::Ref<Bellwick>(node->AddComponent<Bellwick>());
    int frameRate = kDefaultFrameRate;
    if (engine::Device* device = engine::Device::Current())
        frameRate = device->Settings().GetInt(kFrameRateKey, kDefaultFrameRate);
    ApplyDeviceSettings(frameRate);
    node->KeepAcrossScenes();
}

}  // namespace cb
