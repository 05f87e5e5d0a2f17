// Object templates by resource path ("Prefabs/Enemies/13201"): the template of that path is built
// once, asleep and inactive, under a holder that survives scene changes, and every later request
// gets the same node to copy. The template's name is the path after "Prefabs/" with '/' written
// as '_' ("Enemies_13201"), so templates of every folder share one namespace without clashing; a
// template named by the path's last part alone ("BaseHead") serves when there is none.
#pragma once
#include <string>
#include <string_view>

#include "engine/math/vec2.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace cb {

class PrefabLibrary {
public:
    static constexpr std::string_view kPrefix = "Prefabs/";

    // The template node, or null when no template has that name (logged when asked to).
    static engine::Node* Load(std::string_view path, bool logIfMissing = false);
    // The template name of a path; empty for a path outside "Prefabs/".
    static std::string TemplateName(std::string_view path);
    // A live copy of the template at a world position, active, as a root of the active scene.
    static engine::Node* Instantiate(std::string_view path, float x, float y, bool logIfMissing = false);
    // Where pictures made ahead wait for their first draw: on the atlas's pages at once, a large one
    // a band a frame into the room it takes (SpriteAtlas::Prepare), or off the pages, placed at that
    // draw where it would have gone (SpriteAtlas::PrepareOffPages), so that the pages stay as they
    // would have been however long the picture waits, or when it never comes.
    // OffPagesWithBands also makes a large picture's stand-in and bands off the pages
    // (SpriteAtlas::Large::WithBands), for a template sure to be first copied in a busy frame.
    enum class Ahead { OnPages, OffPages, OffPagesWithBands };
    // Starts making, ahead of their first draw, the pictures of the template's sprites as a copy of
    // it draws them with its root at `rootScale` through the camera, for a template first copied in
    // a battle's frames at a size known before them. Reads the template's description and builds
    // nothing: a node made here would shift the ids and slots of every object made after it, and so
    // the battle's course.
    static void PreparePictures(std::string_view path, engine::Vec2 rootScale, const engine::Camera& camera,
                                Ahead ahead = Ahead::OnPages);
    // The same through the battle's camera (CameraResolutionManager::FittedOrSceneCamera), when
    // there is one.
    static void PreparePictures(std::string_view path, engine::Vec2 rootScale, Ahead ahead = Ahead::OnPages);
    // The text of an attribute of the template's root, read from its description (a template path
    // that a component of it names: "Prefabs/Bunker/TrapArea"); empty when there is none.
    static std::string RootAttribute(std::string_view path, std::string_view attribute);
    // Makes ahead the glyphs of `characters` in the look of the world text at `textPath` (its
    // elements' names from the root: "BodyTemplate/HpText"), at the size a copy with its root at
    // `rootScale` draws it through the battle's camera, each kept off the glyph pages until its
    // first draw: for a text that a copy writes only once the battle runs. Builds no node either.
    static void PrepareTextGlyphs(std::string_view path, std::string_view textPath,
                                  std::string_view characters, engine::Vec2 rootScale);
    // Forgets every built template (tests and a new game).
    static void Clear();
};

}  // namespace cb
