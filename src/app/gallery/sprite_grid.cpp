/*
 * Expands the sprite list into tiles once, in Awake. A plain path gives one tile, and a path with
 * a fill mark gives one for each fill word; both go through AddTile, which builds the template
 * under this node.
 */
#include "app/gallery/sprite_grid.h"

#include <sstream>
#include <vector>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace coilbreak {

REGISTER_COMPONENT(GallerySpriteGrid);

namespace {

constexpr std::string_view kFill = "{0}";

// Splits at any run of whitespace, so extra spaces or line breaks make no empty words.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The last part of a path, which is what tells the tiles of a list apart.
std::string ShortName(const std::string& path) {
    // "Sprites/Lobby/sky" becomes "sky"; a path without a slash is returned whole.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void GallerySpriteGrid::Awake() {
    std::vector<std::string> fills = Words(each);
    for (const std::string& sprite : Words(sprites)) {
        // Only the first mark in a path is filled. With "a b" as the fill words, "card_{0}" gives
        // card_a and card_b, labelled "a" and "b"; with no fill words it gives no tile.
        size_t at = sprite.find(kFill);
        if (at == std::string::npos) {
            AddTile(sprite, ShortName(sprite));
            continue;
        }
        // A family is told apart by its fill word: the rarity, the kind.
        for (const std::string& fill : fills)
            AddTile(std::string(sprite).replace(at, kFill.size(), fill), fill);
    }
}

// The icon and the caption are both optional: a template without one of them still gives a tile.
void GallerySpriteGrid::AddTile(const std::string& sprite, const std::string& label) {
    engine::Node* built = engine::TemplateLibrary::Main().Instantiate(tile, GetNode());
    if (!built) return;
    built->SetName(label);
    if (engine::Node* icon = built->FindDescendant("Icon"))
        if (auto* image = icon->GetComponent<engine::UiImage>()) image->SetSprite(sprite);
    if (engine::Node* caption = built->FindDescendant("Label"))
        if (auto* text = caption->GetComponent<engine::UiText>()) text->SetText(label);
}

}  // namespace coilbreak
