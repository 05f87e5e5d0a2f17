#include "battle/enemies/snake/snake_road.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/values/composite_format.h"

namespace cb::SnakeRoad {

namespace {

// Above the field's pictures (orders -300 to -250 on the same layer), below every fighter.
constexpr std::string_view kLayer = "Background";
constexpr int kBedOrder = -200, kLineOrder = -199;
// A bed about a body wide (narrow enough that its tightest bends do not fold over), darker than the field,
// and a faint line down its middle.
constexpr float kBedWidth = 0.8f, kLineWidth = 0.06f;
const engine::Color kBedColour{0.03f, 0.04f, 0.11f, 0.34f};
const engine::Color kLineColour{0.78f, 0.82f, 1.0f, 0.22f};

// The road is drawn through the path's samples averaged over this many on each side: a sharp turn
// of the path (the fight from the middle's roads have some) is rounded, where the bed's edges
// would fold over each other and darken where they overlap.
constexpr int kSmoothing = 8;

std::vector<engine::Vec2> Smoothed(std::span<const engine::Vec2> samples, engine::Vec2 offset) {
    const int count = static_cast<int>(samples.size());
    std::vector<engine::Vec2> points(samples.size());
    for (int i = 0; i < count; ++i) {
        // The ends stay where they are: the window narrows towards them.
        const int reach = std::min({kSmoothing, i, count - 1 - i});
        engine::Vec2 sum{0, 0};
        for (int j = i - reach; j <= i + reach; ++j) sum += samples[static_cast<size_t>(j)];
        points[static_cast<size_t>(i)] = sum * (1.0f / static_cast<float>(2 * reach + 1)) + offset;
    }
    return points;
}

void AddLine(engine::Node& road, std::string name, std::span<const engine::Vec2> points, float width,
             engine::Color colour, int order) {
    auto* line = road.AddChild(std::move(name))->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = true;
    line->SetPositions(points);
    line->style.width = width;
    line->style.color = colour;
    line->sortingLayer = std::string(kLayer);
    line->order = order;
}

}  // namespace

void Show(std::string_view pathName, std::span<const engine::Vec2> samples, engine::Vec2 fieldOffset) {
    // The road is the battlefield's: a scene without the field's layer (a test's, the gallery's)
    // has no field to draw it on.
    if (samples.size() < 2 || !engine::SortingLayers::Find(kLayer)) return;
    // A split field (the duel's) draws the same path once on each half.
    const std::string name = fieldOffset.x == 0
                                 ? engine::Compose("SnakeRoad_{0}", pathName)
                                 : engine::Compose("SnakeRoad_{0}_{1:F1}", pathName, fieldOffset.x);
    if (engine::Scenes::Active().Find(name)) return;
    const std::vector<engine::Vec2> points = Smoothed(samples, fieldOffset);
    engine::Node* road = engine::Node::Create(name);
    AddLine(*road, "Bed", points, kBedWidth, kBedColour, kBedOrder);
    AddLine(*road, "Line", points, kLineWidth, kLineColour, kLineOrder);
}

}  // namespace cb::SnakeRoad
