/*
 * Builds a separate root node holding two cameras and one emitter for each effect that loads, then
 * replays all of them on a shared timer. Awake pairs effect names with slots by position; Update
 * moves the emitters to their slots before it counts down and replays. Each emitter's layer
 * decides which camera draws it, and its onCanvas flag decides whether Follow converts its
 * position to world units, so the two must agree.
 */
#include "app/gallery/effect_stage.h"

#include <sstream>

#include "app/game_content.h"
#include "engine/app/time.h"
#include "engine/math/rect.h"
#include "engine/platform/letterbox.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace coilbreak {

REGISTER_COMPONENT(GalleryEffects);

namespace {

// The battle shows 16 world units from the bottom of the canvas to the top.
constexpr float kBattleHalfHeight = 8;
// A name that starts with this is placed in canvas units; any other is treated as a battle effect.
constexpr std::string_view kCanvasEffects = "ui/";
// Each layer is matched by one camera's culling mask, so neither camera draws the other's effects.
constexpr int kBattleLayer = 20;
constexpr int kCanvasLayer = 21;
// The page's layout places the slots in its first frame; effects start once they stand.
constexpr float kFirstPlayDelay = 0.05f;

engine::Vec2 CanvasCentre() { return engine::Letterbox::kCanvasSize * 0.5f; }

// The mask has only the bit of the given layer set, so layer 20 gives 1 << 20. Half the view's
// height is given, in the units of that camera's effects.
engine::Node* AddCamera(engine::Node* world, const char* name, float halfHeight, engine::Vec2 centre,
                        int layer) {
    engine::Node* node = world->AddChild(name);
    node->SetLocalPosition(centre);
    auto* camera = node->AddComponent<engine::Camera>();
    camera->halfHeight = halfHeight;
    camera->cullingMask = 1u << layer;
    return node;
}

}  // namespace

void GalleryEffects::Awake() {
    world_ = engine::Node::Create("GalleryEffectWorld");
    AddCamera(world_.Get(), "BattleCamera", kBattleHalfHeight, {}, kBattleLayer);
    AddCamera(world_.Get(), "CanvasCamera", engine::Letterbox::kCanvasSize.y / 2, CanvasCentre(),
              kCanvasLayer);

    std::istringstream names(effects);
    std::string name;
    // An effect that does not load still uses up its slot, so the names after it keep their
    // places. Names beyond the last slot are ignored.
    for (size_t slot = 0; names >> name && slot < _slots.size(); ++slot) {
        std::shared_ptr<const engine::ParticleEffect> effect = GameContent::Current()->Effect(name);
        if (!effect) continue;
        bool onCanvas = name.starts_with(kCanvasEffects);
        engine::Node* node = world_->AddChild(name);
        node->SetLayer(onCanvas ? kCanvasLayer : kBattleLayer);
        auto* emitter = node->AddComponent<engine::ParticleEmitter>();
        // Replay starts the emitters; playing on awake would start them before Follow has placed
        // them.
        emitter->playOnAwake = false;
        emitter->SetEffect(effect);
        played_.push_back({emitter, _slots[slot], onCanvas});
    }
}

// Restarts the countdown at each showing, so the layout's delay applies again and not what was
// left of the last wait.
void GalleryEffects::OnEnable() {
    if (world_) world_->SetActive(true);
    untilReplay_ = kFirstPlayDelay;
}

void GalleryEffects::OnDisable() {
    if (world_) world_->SetActive(false);
}

// The effect world is a root of its own, not a child of this node, so it has to be destroyed here.
void GalleryEffects::OnDestroy() {
    if (world_) world_->Destroy();
}

void GalleryEffects::Update() {
    // Comes before the replay so that a burst starts at the slot's present place.
    Follow();
    untilReplay_ -= engine::Time::Delta();
    if (untilReplay_ > 0) return;
    // The wait is set afresh rather than added to, so a long frame leads to one replay and not to
    // several in a row.
    untilReplay_ = replaySeconds;
    Replay();
}

void GalleryEffects::Follow() {
    // World units per canvas unit: a canvas 1600 units high would give 16 / 1600 = 0.01, and a
    // slot 200 units above the centre would put its battle effect at y = 2.
    const float unitsPerCanvas = kBattleHalfHeight * 2 / engine::Letterbox::kCanvasSize.y;
    for (Played& played : played_) {
        auto* rect = played.slot ? played.slot->GetComponent<engine::RectTransform>() : nullptr;
        if (!played.emitter || !rect) continue;
        engine::Vec2 at = rect->WorldRect().Center();
        played.emitter->GetNode()->SetLocalPosition(played.onCanvas ? at
                                                                    : (at - CanvasCentre()) * unitsPerCanvas);
    }
}

void GalleryEffects::Replay() {
    for (Played& played : played_) {
        if (!played.emitter) continue;
        // Clears the last run first, so that each replay begins from the start even if the effect
        // had not finished.
        played.emitter->Reset();
        played.emitter->Play();
    }
}

}  // namespace coilbreak
