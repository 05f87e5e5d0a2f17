// The throttling record of one clip name: the playbacks that started it and are not cleaned out.
#pragma once
#include <vector>

#include "services/audio/audio_play_data.h"

namespace cb {

struct SFXPlaybackInfo {
    int currentCount = 0;
    double lastPlayTime = 0;  // real seconds since launch
    std::vector<SfxHandle> activeSources;

    void AddSource(const SfxHandle& handle);
    // Drops playbacks that ended, and those whose source has since been handed another sound.
    void CleanupFinishedSources();
    void UpdatePlayTime();
};

}  // namespace cb
