#include "events/half_anniversary/half_anniversary_ui_utils.h"

#include "core/managers/unbuilt.h"

namespace cb {

void HalfAnniversaryUIUtils::ShowCurrencyExchangePopup() { UNBUILT("half anniversary"); }

}  // namespace cb
