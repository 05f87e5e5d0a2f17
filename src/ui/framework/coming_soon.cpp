#include "ui/framework/coming_soon.h"

#include <set>
#include <string>

#include "engine/log/log.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb::ComingSoon {

void Say(std::string_view feature) {
    static std::set<std::string, std::less<>> noted;
    if (noted.emplace(feature).second) engine::Log::Debug("{} is not built yet", feature);
    // The plain form holds a fixed blink; this one holds the time given.
    ToastManager::ShowToast(ToastData(UIText::Get(kTextKey), kToastSeconds, ToastType::Default));
}

}  // namespace cb::ComingSoon
