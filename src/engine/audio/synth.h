// Makes clips from short text recipes, so that every sound of the game is ours and diffable.
//
//   sound                         music
//   length 0.12                   tempo 96
//   voice sine freq 900 to 500    steps 4            (steps per beat)
//         attack 0.003 release 0.1  bars 8           (four beats a bar)
//   voice noise gain 0.1 dur 0.02 track triangle gain 0.3 release 0.2
//                                   pattern C3 - - . G3 - - .
//
// Lines starting with '#' are comments; an indented line continues the one above. Errors name
// the line.
#pragma once
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

struct SynthResult {
    AudioClipPtr clip;  // none when error is set
    std::string error;  // "line N: what is wrong"
};

SynthResult SynthesizeRecipe(std::string_view recipe, std::string clipName);

}  // namespace engine
