/*
 * Makes one node before the first scene, from the packed template or by hand, applies the stored
 * frame rate and keeps the node across scenes. The start-up registration hands Initialize to the
 * engine, and the global reference makes a repeated call return at once.
 */
#include "core/managers/bellwick.h"

#include "core/managers/device_settings.h"
#include "engine/app/startup.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"

namespace cb {
namespace {

engine::Ref<Bellwick> s_bellwick;
const engine::StartupRegistration kBellwick("Bellwick", &Bellwick::Initialize);

}  // namespace

REGISTER_COMPONENT(Bellwick);

Bellwick* Bellwick::Instance() { return s_bellwick.Get(); }

void Bellwick::Initialize() {
    if (s_bellwick) return;
    engine::TemplateLibrary& templates = engine::TemplateLibrary::Main();
    engine::Node* node = templates.Has(kNodeName) ? templates.Instantiate(kNodeName) : nullptr;
    // Without the packed template (a bare test set-up) the node is made by hand.
    if (!node) node = engine::Node::Create(std::string(kNodeName));
    node->SetName(std::string(kNodeName));
    // The template may already carry the component, while a node made by hand does not.
    Bellwick* host = node->GetOrAddComponent<Bellwick>();
    s_bellwick = engine::Ref<Bellwick>(host);
    // Stays at 60 when there is no settings store or the store has no value.
    int frameRate = kDefaultFrameRate;
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings())
        frameRate = settings->GetInt(kFrameRateKey, kDefaultFrameRate);
    ApplyDeviceSettings(frameRate);
    node->KeepAcrossScenes();
}

}  // namespace cb
