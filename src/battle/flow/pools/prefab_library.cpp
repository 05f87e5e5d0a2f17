#include "battle/flow/pools/prefab_library.h"

#include <map>

#include "engine/log/log.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"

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
    // The folder-qualified name first ("Enemies_13201"), then the plain one ("BaseHead").
    engine::TemplateLibrary& templates = engine::TemplateLibrary::Main();
    std::string name = TemplateName(path);
    if (!name.empty() && !templates.Has(name)) name = std::string(path.substr(path.rfind('/') + 1));
    if (name.empty() || !templates.Has(name)) {
        if (logIfMissing) engine::Log::Warn("no object template at {}", path);
        return nullptr;
    }
    engine::Node* node = templates.Instantiate(name, Holder());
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

void PrefabLibrary::Clear() {
    Library& library = TheLibrary();
    if (library.holder) library.holder->Destroy();
    library.holder = {};
    library.templates.clear();
}

}  // namespace cb
