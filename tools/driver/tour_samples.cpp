#include "driver/tour_samples.h"

namespace driver {

cb::UIParams TourSample(const std::string&) { return {}; }

}  // namespace driver
