#include "battle/screens/enemy_carousel.h"

#include "services/audio/audio_utils.h"

namespace cb::EnemyCarousel {

bool Step(int32_t& page, int count, int step) {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab", 1, 1);
    if (count < 2) return false;
    page = ((page + step) % count + count) % count;
    return true;
}

}  // namespace cb::EnemyCarousel
