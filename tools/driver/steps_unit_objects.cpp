// Steps that watch what the battle's fighting puts on the field: the pooled attack objects of the
// units (hammers, drones, Thor's rings, the Carrier's bombers, the Archon's scissor lasers, the
// Dragoon's penetrating lasers, DrFrost's fan blizzards) and the floating texts over the hits.
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "battle/damage/damage_text_manager.h"
#include "battle/units/archon/scissor_laser_controller.h"
#include "battle/units/carrier/bomber_formation_controller.h"
#include "battle/units/carrier/interceptor_controller.h"
#include "battle/units/dragoon/penetrating_laser_controller.h"
#include "battle/units/drfrost/fan_blizzard_controller.h"
#include "battle/units/thor/hammer_projectile.h"
#include "battle/units/thor/thor_skin_skill_ring.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace driver {

namespace {

// The objects of one kind that stand active in the battle or in the scene that outlives it.
template <class T>
size_t CountActive() {
    size_t count = 0;
    for (engine::Scene* scene : {&engine::Scenes::Active(), &engine::Scenes::Persistent()})
        for (T* object : scene->FindComponents<T>())
            if (object->GetNode()->ActiveInHierarchy()) ++count;
    return count;
}

const std::map<std::string, std::function<size_t()>, std::less<>>& Kinds() {
    static const std::map<std::string, std::function<size_t()>, std::less<>> kinds = {
        {"hammer", &CountActive<cb::HammerProjectile>},
        {"drone", &CountActive<cb::InterceptorController>},
        {"ring", &CountActive<cb::ThorSkinSkillRing>},
        {"bomber", &CountActive<cb::BomberFormationController>},
        {"scissor", &CountActive<cb::ScissorLaserController>},
        {"penetrating", &CountActive<cb::PenetratingLaserController>},
        {"fan", &CountActive<cb::FanBlizzardController>},
    };
    return kinds;
}

// unit-objects KIND MIN [MAX [SECONDS]]: between MIN and MAX objects of the kind are out on the
// field, or come to be within SECONDS of frames (a pause's count too).
void UnitObjects(Driver& driver, const StepArgs& args) {
    auto kind = Kinds().find(args[0]);
    if (kind == Kinds().end())
        throw StepFailed(
            fmt::format("{} is no kind (hammer, drone, ring, bomber, scissor, penetrating, fan)", args[0]));
    const auto least = static_cast<size_t>(ParseNumber(args[1]));
    const size_t most = args.size() > 2 ? static_cast<size_t>(ParseNumber(args[2])) : SIZE_MAX;
    auto within = [&] {
        const size_t count = kind->second();
        return count >= least && count <= most;
    };
    if (args.size() > 3 ? driver.RunUntil(within, ParseNumber(args[3])) : within()) return;
    throw StepFailed(fmt::format("{} {}s are out, not {}{}", kind->second(), args[0], args[1],
                                 args.size() > 2 ? " to " + args[2] : " or more"));
}

// floating-text TEXT SECONDS: a floating text reading TEXT ("Dodged!", or @KEY as expect reads it)
// shows within SECONDS.
void FloatingText(Driver& driver, const StepArgs& args) {
    const std::string wanted = driver.WantedText({args[0]});
    auto shown = [&] {
        auto texts = cb::Managers::Find<cb::DamageTextManager>();
        if (!texts) return false;
        for (const std::string& text : texts->ActiveTexts())
            if (text == wanted) return true;
        return false;
    };
    if (!driver.RunUntil(shown, ParseNumber(args[1])))
        throw StepFailed(fmt::format("no floating text read {} within {} s", wanted, args[1]));
}

// floating-numbers normal|critical|any MIN [MAX [SECONDS]]: between MIN and MAX damage numbers of
// that look rise over the hits, or come to within SECONDS.
void FloatingNumbers(Driver& driver, const StepArgs& args) {
    std::optional<cb::EDamageTextType> look;
    if (args[0] == "normal")
        look = cb::EDamageTextType::Normal;
    else if (args[0] == "critical")
        look = cb::EDamageTextType::Critical;
    else if (args[0] != "any")
        throw StepFailed(fmt::format("{} is no look (normal, critical, any)", args[0]));
    const auto least = static_cast<size_t>(ParseNumber(args[1]));
    const size_t most = args.size() > 2 ? static_cast<size_t>(ParseNumber(args[2])) : SIZE_MAX;
    auto count = [&]() -> size_t {
        auto texts = cb::Managers::Find<cb::DamageTextManager>();
        return texts ? texts->ActiveNumberCount(look) : 0;
    };
    auto within = [&] { return count() >= least && count() <= most; };
    if (args.size() > 3 ? driver.RunUntil(within, ParseNumber(args[3])) : within()) return;
    throw StepFailed(fmt::format("{} {} numbers rise, not {}{}", count(), args[0], args[1],
                                 args.size() > 2 ? " to " + args[2] : " or more"));
}

const StepRegistration kFloatingNumbers("floating-numbers",
                                        "floating-numbers normal|critical|any MIN [MAX [SECONDS]]", 2, 4,
                                        &FloatingNumbers);
const StepRegistration kFloatingText("floating-text",
                                     "floating-text TEXT SECONDS (TEXT or @KEY as expect reads it)", 2, 2,
                                     &FloatingText);
const StepRegistration kUnitObjects("unit-objects", "unit-objects KIND MIN [MAX [SECONDS]]", 2, 4,
                                    &UnitObjects);

}  // namespace

}  // namespace driver
