// The state machine an Animator runs: states that each play a clip, parameters (triggers, bools,
// floats, ints) and transitions with conditions. Authored as JSON in assets/animation
// (".controller"):
//
//     {"name": "Marine", "defaultState": "Idle",
//      "parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "Moving", "type": "Bool"}],
//      "states": [{"name": "Idle", "clip": "animation/marine/idle"},
//                 {"name": "Attack", "clip": "animation/marine/attack"}],
//      "transitions": [{"from": "", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
//                      {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
//
// A transition from "" leaves any state. Transitions switch at once (no blending).
#pragma once
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameterData {
    std::string name;
    std::string type = "Trigger";  // Trigger, Bool, Float or Int
    float defaultValue = 0;
    FIELDS(name, type, defaultValue)
};

struct AnimatorConditionData {
    std::string parameter;
    std::string mode = "If";  // If, IfNot, Greater, Less, Equals, NotEqual
    float threshold = 0;
    FIELDS(parameter, mode, threshold)
};

struct AnimatorTransitionData {
    std::string from;  // "" for any state
    std::string to;
    std::vector<AnimatorConditionData> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // in lengths of the clip: 1 is its end
    bool canTransitionToSelf = false;
    FIELDS(from, to, conditions, hasExitTime, exitTime, canTransitionToSelf)
};

struct AnimatorStateData {
    std::string name;
    std::string clip;  // asset path of the clip
    float speed = 1;
    FIELDS(name, clip, speed)
};

struct AnimatorControllerData {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorParameterData> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;
    FIELDS(name, defaultState, parameters, states, transitions)
};

}  // namespace engine
