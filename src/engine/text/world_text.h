// A text in the world: numbers on snakes, floating damage and heal numbers, names over units.
// It draws through the cameras at its sorting layer like a sprite, with a TextLabel on the same
// node doing the layout; its place is the node's, in the node's units, centred by default.
// Through a camera that rolls (the duel's rival half, seen turned) it turns about its place by
// the camera's roll, so that it still reads upright on the screen.
#pragma once
#include <string>
#include <string_view>

#include "engine/math/affine.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/render/drawable.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_mesh.h"

namespace engine {

class TextLabel;

class WorldText : public Drawable {
public:
    std::string text;
    float size = 48;
    Color color = Color::White();
    Color outline = Color::Rgba8(0x0b, 0x0e, 0x1f);
    float outlineWidth = 0;  // as an SVG stroke: half of it shows
    HorizontalAlign align = HorizontalAlign::Center;
    VerticalAlign valign = VerticalAlign::Middle;
    float width = 0;  // wraps at this width; 0: one line per forced break
    bool literal = false;
    // A share of the colours' alpha laid on as the text is drawn: a text that fades is not laid
    // out or meshed again each frame.
    float fade = 1;

    void SetText(std::string value) { text = std::move(value); }
    // Room in the label's mesh for a text of this many characters (TextLabel::KeepRoomFor), made
    // now or when the label is first used.
    void KeepRoomFor(size_t characters);
    // The label that lays the text out, added to the node on first use.
    TextLabel* Label();
    // The layout of the current fields, in the node's units.
    const TextLayout& Layout();
    // The box the text covers, in world units.
    Rect Bounds();
    // Where a text placed by toWorld is drawn through a pass of this view: turned about its place
    // by the view's roll, so that its up is the screen's up.
    static Affine UprightThrough(const Affine& toWorld, const Affine& view);
    // Rasterises `characters` in this text's look for every scale that a draw between these two
    // would mesh it at (engine::PrepareGlyphs), leaving the text and its node as they are: a
    // template makes its copies' glyphs so while a battle loads.
    void PrepareGlyphs(std::string_view characters, float lowestPixelsPerUnit,
                       float highestPixelsPerUnit) const;

    FIELDS(sortingLayer, order, text, size, color, outline, outlineWidth, align, valign, width, literal)

private:
    // Rolls smaller than this (radians) leave the text as its node places it.
    static constexpr float kLeastRoll = 1e-4f;

    void Submit(DrawList& list) override;
    Rect BoundsUnder(const Affine& toWorld);
    void Sync();
    // The label found on the node before, while it is still there.
    TextLabel* KeptLabel() const;
    // A label's settings and look with this text's fields laid over them.
    TextSettings SettingsOver(TextSettings settings) const;
    TextLook LookOver(TextLook look) const;
    // The label found on the node, kept: a text looks it up several times a frame.
    Ref<TextLabel> label_;
    size_t roomForCharacters_ = 0;
};

}  // namespace engine
