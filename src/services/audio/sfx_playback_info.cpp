/*
 * Counts one clip's playbacks by their handles; the count is refreshed only when adding or
 * cleaning, so ended sounds stay in it until the next cleanup.
 */
#include "services/audio/sfx_playback_info.h"

#include <algorithm>

#include "engine/app/time.h"

namespace cb {

void SFXPlaybackInfo::AddSource(const SfxHandle& handle) {
    activeSources.push_back(handle);
    currentCount = int(activeSources.size());
}

void SFXPlaybackInfo::CleanupFinishedSources() {
    std::erase_if(activeSources, [](const SfxHandle& h) {
        PooledAudioSource* s = h.Get();
        // A paused source is busy and stays counted.
        return !s || !s->IsBusy();
    });
    currentCount = int(activeSources.size());
}

void SFXPlaybackInfo::UpdatePlayTime() { lastPlayTime = engine::Time::RealTime(); }

}  // namespace cb
