#include "battle/flow/pools/prefab_library.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/object/ref.h"
#include "engine/render/graphics.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/templates/template_values.h"
#include "engine/text/world_text.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

namespace {
constexpr std::string_view kHolderName = "PrefabTemplates";
constexpr std::string_view kAnchorName = "PrefabCopy";

struct Library {
    engine::Ref<engine::Node> holder;
    std::map<std::string, engine::Ref<engine::Node>, std::less<>> templates;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

engine::Node* Holder() {
    Library& library = TheLibrary();
    if (!library.holder) {
        engine::Node* holder = engine::Node::Create(std::string(kHolderName));
        holder->SetActive(false);  // templates sleep: only their copies run
        holder->KeepAcrossScenes();
        library.holder = engine::Ref<engine::Node>(holder);
    }
    return library.holder.Get();
}

// The template a path names: the folder-qualified name first ("Enemies_13201"), then the plain
// one ("BaseHead"); empty when there is neither.
std::string FoundName(std::string_view path) {
    const engine::TemplateLibrary& templates = engine::TemplateLibrary::Main();
    std::string name = PrefabLibrary::TemplateName(path);
    if (!name.empty() && !templates.Has(name)) name = std::string(path.substr(path.rfind('/') + 1));
    return templates.Has(name) ? name : std::string();
}

using engine::AttributeOr;

bool HasComponent(const engine::TemplateElement& element, std::string_view component) {
    const engine::TemplateAttribute* components = element.Find("component");
    if (!components) return false;
    for (const std::string& word : engine::SplitTemplateWords(components->value))
        if (word == component) return true;
    return false;
}

// The atlas that the pictures are made ahead on, and where they wait.
struct PicturesAhead {
    engine::SpriteAtlas& atlas;
    PrefabLibrary::Ahead ahead;

    void Prepare(engine::SpriteId id, float pixelWidth, float pixelHeight, bool grey = false) const {
        if (ahead == PrefabLibrary::Ahead::OffPagesWithBands) {
            atlas.PrepareOffPages(id, pixelWidth, pixelHeight, grey, engine::SpriteAtlas::Large::WithBands);
        } else if (ahead == PrefabLibrary::Ahead::OffPages) {
            atlas.PrepareOffPages(id, pixelWidth, pixelHeight, grey);
        } else {
            atlas.Prepare(id, pixelWidth, pixelHeight, grey);
        }
    }
};

// The picture of an emitter's particles, as ParticleEmitter draws it on a node of that scale.
void PrepareParticlesOf(const engine::TemplateElement& element, engine::Vec2 scale, float pixelsPerUnit,
                        const PicturesAhead& pictures) {
    engine::SpriteAtlas& atlas = pictures.atlas;
    const std::string path = AttributeOr<std::string>(element, "effect", {});
    engine::Assets* assets = engine::Assets::Current();
    if (path.empty() || !assets) return;
    const std::shared_ptr<const engine::ParticleEffect> effect = assets->Load<engine::ParticleEffect>(path);
    if (!effect || effect->sprite.empty()) return;
    if (const engine::SpriteId id = atlas.Find(effect->sprite)) {
        const float side = engine::ParticleEmitter::PictureSide(*effect, scale.x, pixelsPerUnit);
        pictures.Prepare(id, side, side);
    }
}

// The element's sprite or particles, and those of its children, drawn at `scale` (the element's
// own scale taken in) through a camera of that many pixels a unit, as SpriteRenderer and
// ParticleEmitter draw them.
void PrepareSpritesOf(const engine::TemplateElement& element, engine::Vec2 scale, float pixelsPerUnit,
                      const PicturesAhead& pictures) {
    engine::SpriteAtlas& atlas = pictures.atlas;
    const std::string sprite = AttributeOr<std::string>(element, "sprite", {});
    if (HasComponent(element, "SpriteRenderer") && !sprite.empty()) {
        if (const engine::SpriteId id = atlas.Find(sprite)) {
            engine::Vec2 size = AttributeOr(element, "size", engine::Vec2{});
            if (size.x == 0 && size.y == 0) size = atlas.NaturalSize(id);
            pictures.Prepare(id, std::abs(size.x * scale.x) * pixelsPerUnit,
                             std::abs(size.y * scale.y) * pixelsPerUnit, AttributeOr(element, "grey", false));
        }
    }
    if (HasComponent(element, "ParticleEmitter")) PrepareParticlesOf(element, scale, pixelsPerUnit, pictures);
    for (const engine::TemplateElement& child : element.children) {
        const engine::Vec2 own = AttributeOr(child, "scale", engine::Vec2{1, 1});
        PrepareSpritesOf(child, {scale.x * own.x, scale.y * own.y}, pixelsPerUnit, pictures);
    }
}

// The element that the names lead to from `element`, each a child's name, with the scale it draws
// at when `element` draws at `scale`; null when a name finds no child.
const engine::TemplateElement* DescendantOf(const engine::TemplateElement& element, std::string_view names,
                                            engine::Vec2& scale) {
    const engine::TemplateElement* found = &element;
    while (!names.empty()) {
        const size_t cut = std::min(names.find('/'), names.size());
        const std::string_view name = names.substr(0, cut);
        names.remove_prefix(std::min(cut + 1, names.size()));
        const auto& children = found->children;
        const auto child =
            std::find_if(children.begin(), children.end(), [&](const engine::TemplateElement& e) {
                const engine::TemplateAttribute* own = e.Find("name");
                return own && own->value == name;
            });
        if (child == children.end()) return nullptr;
        const engine::Vec2 own = AttributeOr(*child, "scale", engine::Vec2{1, 1});
        scale = {scale.x * own.x, scale.y * own.y};
        found = &*child;
    }
    return found;
}

// A world text with the fields that its element sets, as the builder sets them on a copy. It stands
// on no node, and its object slot goes back as it ends, so later objects take the slots they took.
void PrepareWorldTextOf(const engine::TemplateElement& element, std::string_view characters,
                        float pixelsPerUnit) {
    engine::WorldText text;
    std::vector<engine::FieldHandle> fields;
    engine::ComponentRegistry::CollectFields(text, fields);
    for (const engine::TemplateAttribute& attribute : element.attributes)
        for (const engine::FieldHandle& field : fields)
            if (field.name == attribute.name && field.Kind() == engine::TemplateFieldKind::Value)
                field.Set(attribute.value);
    text.PrepareGlyphs(characters, pixelsPerUnit, pixelsPerUnit);
}
}  // namespace

std::string PrefabLibrary::TemplateName(std::string_view path) {
    if (!path.starts_with(kPrefix) || path.size() == kPrefix.size()) return {};
    std::string name(path.substr(kPrefix.size()));
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

engine::Node* PrefabLibrary::Load(std::string_view path, bool logIfMissing) {
    Library& library = TheLibrary();
    if (auto found = library.templates.find(path); found != library.templates.end() && found->second)
        return found->second.Get();
    const std::string name = FoundName(path);
    if (name.empty()) {
        if (logIfMissing) engine::Log::Warn("no object template at {}", path);
        return nullptr;
    }
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(name, Holder());
    if (!node) return nullptr;
    library.templates.insert_or_assign(std::string(path), engine::Ref<engine::Node>(node));
    return node;
}

engine::Node* PrefabLibrary::Instantiate(std::string_view path, float x, float y, bool logIfMissing) {
    engine::Node* source = Load(path, logIfMissing);
    if (!source) return nullptr;
    // A copy of a sleeping template would be a root of the scene that survives; made under a
    // stand-in of the running scene instead, it goes with that scene (a battle's snakes, bosses
    // and bunker end with the battle).
    engine::Node* anchor = engine::Node::Create(std::string(kAnchorName));
    engine::Node* copy = source->Clone(anchor);
    copy->SetParent(nullptr);
    anchor->Destroy();
    copy->SetPosition({x, y});
    copy->SetActive(true);
    return copy;
}

void PrefabLibrary::PreparePictures(std::string_view path, engine::Vec2 rootScale,
                                    const engine::Camera& camera, Ahead ahead) {
    engine::Graphics* graphics = engine::Graphics::Current();
    const std::string name = FoundName(path);
    if (!graphics || name.empty()) return;
    engine::TemplateErrors errors;
    // The library's kept expansion, which a preparation made again, or the first copy built soon
    // after, reads without expanding the template anew.
    const std::shared_ptr<const engine::TemplateElement> root =
        engine::TemplateLibrary::Main().Expanded(name, errors);
    // The root's scale is the one its copy is given.
    if (root) PrepareSpritesOf(*root, rootScale, graphics->PixelsPerUnit(camera), {graphics->Atlas(), ahead});
}

void PrefabLibrary::PreparePictures(std::string_view path, engine::Vec2 rootScale, Ahead ahead) {
    if (engine::Camera* camera = CameraResolutionManager::FittedOrSceneCamera())
        PreparePictures(path, rootScale, *camera, ahead);
}

std::string PrefabLibrary::RootAttribute(std::string_view path, std::string_view attribute) {
    const std::string name = FoundName(path);
    if (name.empty()) return {};
    engine::TemplateErrors errors;
    const std::shared_ptr<const engine::TemplateElement> root =
        engine::TemplateLibrary::Main().Expanded(name, errors);
    return root ? AttributeOr<std::string>(*root, attribute, {}) : std::string();
}

void PrefabLibrary::PrepareTextGlyphs(std::string_view path, std::string_view textPath,
                                      std::string_view characters, engine::Vec2 rootScale) {
    engine::Graphics* graphics = engine::Graphics::Current();
    engine::Camera* camera = CameraResolutionManager::FittedOrSceneCamera();
    const std::string name = FoundName(path);
    if (!graphics || !camera || name.empty()) return;
    engine::TemplateErrors errors;
    const std::shared_ptr<const engine::TemplateElement> root =
        engine::TemplateLibrary::Main().Expanded(name, errors);
    engine::Vec2 scale = rootScale;
    const engine::TemplateElement* element = root ? DescendantOf(*root, textPath, scale) : nullptr;
    if (element && HasComponent(*element, "WorldText"))
        PrepareWorldTextOf(*element, characters, std::abs(scale.x) * graphics->PixelsPerUnit(*camera));
}

void PrefabLibrary::Clear() {
    Library& library = TheLibrary();
    if (library.holder) library.holder->Destroy();
    library.holder = {};
    library.templates.clear();
}

}  // namespace cb
