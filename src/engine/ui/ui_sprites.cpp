#include "engine/ui/ui_sprites.h"

namespace engine {

namespace {
UiSprites::Lookup& CurrentLookup() {
    static UiSprites::Lookup lookup;
    return lookup;
}
uint32_t g_version = 1;
}  // namespace

void UiSprites::SetLookup(Lookup lookup) {
    CurrentLookup() = std::move(lookup);
    ++g_version;
}

std::optional<UiSprite> UiSprites::Find(std::string_view path) {
    if (path.empty() || !CurrentLookup()) return std::nullopt;
    return CurrentLookup()(path);
}

uint32_t UiSprites::Version() { return g_version; }

}  // namespace engine
