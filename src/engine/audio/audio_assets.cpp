// Clips and mixers come from the assets folder like any other content: "audio/SFX/ButtonClick"
// is the recipe assets/audio/SFX/ButtonClick.synth, synthesised on first load and then cached.
#include <filesystem>

#include "engine/assets/asset_types.h"
#include "engine/assets/content_fault.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_preparation_internal.h"
#include "engine/audio/synth.h"

namespace engine {

namespace {

// "line 7: what" from a parser becomes a fault at that line of the file.
ContentFault FaultAt(const AssetSource& source, const std::string& error) {
    int line = 0;
    std::string message = error;
    if (error.rfind("line ", 0) == 0) {
        size_t colon = error.find(':');
        line = std::atoi(error.c_str() + 5);
        if (colon != std::string::npos) message = error.substr(colon + 2);
    }
    return {std::string(source.displayName), line, message};
}

std::string ClipName(const AssetSource& source) { return ClipNameOf(source.file); }

// The clip made ahead when it was prepared, else made now.
SynthResult Synthesize(const AssetSource& source, const std::string& recipe) {
    if (std::optional<SynthResult> prepared = TakePreparedClip(source.file, recipe))
        return std::move(*prepared);
    return SynthesizeRecipe(recipe, ClipName(source));
}

const bool kRegistered = [] {
    AssetTypes::Register<AudioClip>("audio clip", {".synth"},
                                    [](const AssetSource& source) -> std::shared_ptr<AudioClip> {
                                        auto text = source.ReadAll();
                                        if (!text) return nullptr;
                                        auto result = Synthesize(source, *text);
                                        if (!result.clip) {
                                            LogContentFaults({FaultAt(source, result.error)});
                                            return nullptr;
                                        }
                                        return std::const_pointer_cast<AudioClip>(result.clip);
                                    });
    AssetTypes::Register<AudioMixer>("audio mixer", {".mixer"},
                                     [](const AssetSource& source) -> std::shared_ptr<AudioMixer> {
                                         auto text = source.ReadAll();
                                         if (!text) return nullptr;
                                         auto result = AudioMixer::Parse(*text, ClipName(source));
                                         if (!result.mixer) LogContentFaults({FaultAt(source, result.error)});
                                         return result.mixer;
                                     });
    return true;
}();

}  // namespace

}  // namespace engine
