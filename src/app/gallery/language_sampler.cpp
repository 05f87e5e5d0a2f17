/*
 * Fills the labels straight from the string table, language by language, since GameContent::Text
 * answers only in the current one.
 */
#include "app/gallery/language_sampler.h"

#include "app/game_content.h"
#include "engine/log/log.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"

namespace coilbreak {

REGISTER_COMPONENT(GalleryLanguages);

void GalleryLanguages::Awake() {
    const engine::StringTable& texts = GameContent::Current()->Texts();
    // The shorter list sets the end, so spare labels or languages are left alone.
    for (size_t i = 0; i < _labels.size() && i < engine::kTextLanguages.size(); ++i) {
        const std::string* text = texts.Find(key, engine::kTextLanguages[i]);
        if (!text) {
            engine::Log::Error("missing text {} ({})", key, engine::kTextLanguages[i]);
            // The label keeps the text it had, and the next language still goes to its own label.
            continue;
        }
        _labels[i]->SetText(*text);
    }
}

}  // namespace coilbreak
