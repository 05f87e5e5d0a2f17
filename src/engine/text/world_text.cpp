#include "engine/text/world_text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/text/text_label.h"

namespace engine {

REGISTER_COMPONENT(WorldText);

TextLabel* WorldText::KeptLabel() const {
    TextLabel* kept = label_.Get();
    return kept && !kept->IsDestroyed() && kept->GetNode() == GetNode() ? kept : nullptr;
}

TextLabel* WorldText::Label() {
    if (TextLabel* kept = KeptLabel()) return kept;
    TextLabel* label = GetNode()->GetComponent<TextLabel>();
    if (!label) label = GetNode()->AddComponent<TextLabel>();
    label->KeepRoomFor(roomForCharacters_);
    label_ = Ref<TextLabel>(label);
    return label;
}

// The label is not made here: a text's label comes at its first use, as it always has.
void WorldText::KeepRoomFor(size_t characters) {
    roomForCharacters_ = characters;
    if (TextLabel* kept = KeptLabel()) kept->KeepRoomFor(characters);
}

void WorldText::Sync() {
    TextLabel* label = Label();
    label->SetText(text);
    label->SetSettings(SettingsOver(label->Settings()));
    label->SetLook(LookOver(label->Look()));
}

TextSettings WorldText::SettingsOver(TextSettings s) const {
    s.size = size;
    s.horizontal = align;
    s.vertical = valign;
    s.area = {0, 0, width, 0};
    // Alignment is about the node: a centred text has its middle there, a left one starts there.
    if (width > 0 && align == HorizontalAlign::Center) s.area.x = -width / 2;
    if (width > 0 && align == HorizontalAlign::Right) s.area.x = -width;
    s.wrap = width > 0;
    s.rich = !literal;
    return s;
}

TextLook WorldText::LookOver(TextLook look) const {
    look.color = color;
    look.outlineColor = outline;
    look.outlineWidth = outlineWidth;
    return look;
}

// A label that the text adds starts from the settings and look that a new one has.
void WorldText::PrepareGlyphs(std::string_view characters, float lowestPixelsPerUnit,
                              float highestPixelsPerUnit) const {
    engine::PrepareGlyphs(FontLibrary::Shared(), characters, SettingsOver({}), LookOver({}),
                          lowestPixelsPerUnit, highestPixelsPerUnit);
}

const TextLayout& WorldText::Layout() {
    Sync();
    return Label()->Layout();
}

Rect WorldText::Bounds() { return BoundsUnder(GetNode()->WorldMatrix()); }

Rect WorldText::BoundsUnder(const Affine& toWorld) {
    Rect local = Layout().bounds;
    Vec2 corners[] = {toWorld.Apply(local.Min()), toWorld.Apply({local.Right(), local.Bottom()}),
                      toWorld.Apply(local.Max()), toWorld.Apply({local.Left(), local.Top()})};
    Rect box = Rect::FromMinMax(corners[0], corners[0]);
    for (Vec2 c : corners) box = Rect::Union(box, Rect::FromMinMax(c, c));
    return box;
}

Affine WorldText::UprightThrough(const Affine& toWorld, const Affine& view) {
    // The pass's roll, as CameraView::WorldToPixels makes it: pixels run y down, so a view that does
    // not roll has b = 0 and a > 0.
    const float roll = std::atan2(view.b, view.a);
    if (std::abs(roll) < kLeastRoll) return toWorld;
    const Vec2 place = toWorld.Translation();
    return Affine::Trs(place, roll, {1, 1}) * Affine::Trs(-place, 0, {1, 1}) * toWorld;
}

void WorldText::Submit(DrawList& list) {
    AtlasTextures* pages = AtlasTextures::Current();
    if (text.empty() || color.a * fade <= 0 || !pages) return;
    // The mesh's vertices come from memory while the text's fields are synced and its bounds
    // culled, instead of one line after another as the draw reads them.
    Label()->FetchMesh();
    const Affine toWorld = UprightThrough(GetNode()->WorldMatrix(), list.View());
    if (!list.IsVisible(BoundsUnder(toWorld))) return;
    Label()->Draw(list, *pages, Key(), Color::White().WithAlpha(fade), toWorld);
}

}  // namespace engine
