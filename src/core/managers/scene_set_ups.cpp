/*
 * Collects registrations in two lists, one for set-ups tied to scenes and one for steps of every
 * load, and hands both out read-only in registration order.
 */
#include "core/managers/scene_set_ups.h"

namespace cb {
namespace {

std::vector<SceneSetUp>& SetUps() {
    // Made on first use, so a registration object built during another file's static
    // initialisation finds the list ready.
    static std::vector<SceneSetUp> setUps;
    return setUps;
}

std::vector<void (*)()>& EveryLoad() {
    static std::vector<void (*)()> steps;
    return steps;
}

}  // namespace

SceneSetUpRegistration::SceneSetUpRegistration(std::initializer_list<std::string_view> scenes,
                                               SceneSetUp::Run run) {
    SetUps().push_back({std::vector<std::string_view>(scenes), run});
}

SceneSetUpRegistration::SceneSetUpRegistration(void (*everyLoad)()) { EveryLoad().push_back(everyLoad); }

namespace detail {
const std::vector<SceneSetUp>& SceneSetUps() { return SetUps(); }
const std::vector<void (*)()>& EveryLoadSteps() { return EveryLoad(); }
}  // namespace detail

}  // namespace cb
