#include "engine/ui/ui_batch_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font_face.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/widgets.h"

namespace dl {
namespace {

Color operator*(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Screen corners of a local rectangle, clockwise from the top-left.
std::array<Vec2, 4> corners(const Affine2& toScreen, Vec2 lo, Vec2 hi) {
  // Local y points up, so hi.y is the top edge.
  return {toScreen.apply({lo.x, hi.y}), toScreen.apply(hi), toScreen.apply({hi.x, lo.y}),
          toScreen.apply(lo)};
}

}  // namespace

void UiBatchBuilder::build(const UiLayout& layout, FontSet& fonts, GlyphAtlas& atlas,
                           const std::vector<const GameObject*>& pressed, UiBatch& out,
                           const GameObject* focused) {
  // Glyphs met for the first time may grow the atlas, which moves every texture coordinate
  // handed out before: build again (by then every glyph is in place). A full atlas starts
  // over with only this frame's glyphs.
  for (int attempt = 0; attempt < 3; ++attempt) {
    uint64_t generation = atlas.generation();
    buildOnce(layout, fonts, atlas, pressed, out, focused);
    if (atlasFull_) {
      atlas.clear();
      continue;
    }
    // An unchanged generation means no coordinate went stale. Growing from 512 to 1024 rows, for
    // example, moves texel row 256 from v 0.5 to 0.25.
    if (atlas.generation() == generation) return;
  }
}

void UiBatchBuilder::buildOnce(const UiLayout& layout, FontSet& fonts, GlyphAtlas& atlas,
                               const std::vector<const GameObject*>& pressed, UiBatch& out,
                               const GameObject* focused) {
  out.clear();
  atlasFull_ = false;
  const std::vector<UiNode>& nodes = layout.nodes();
  tints_.resize(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const UiNode& node = nodes[i];
    Color tint = node.parent >= 0 ? tints_[node.parent] : Color::white();
    if (node.control && !node.interactable) tint = tint * kDisabledTint;
    if (std::find(pressed.begin(), pressed.end(), node.object) != pressed.end())
      tint = tint * kPressedTint;
    tints_[i] = tint;

    if (node.image) {
      Color color = node.image->color * tint;
      if (color.a > 0) {
        PackedColor packed = UiBatch::pack(color);
        const TexturePtr& sprite = node.image->sprite;
        if (sprite)
          out.addQuad(sprite, corners(node.toScreen, node.localMin, node.localMax), {0, 0}, {1, 1},
                      packed);
        else
          out.addQuad(atlas.texture(), corners(node.toScreen, node.localMin, node.localMax),
                      atlas.whiteUv(), atlas.whiteUv(), packed);
      }
    }
    if (node.text && !node.text->text.empty()) addText(node, tint, fonts, atlas, out);
  }
  for (const UiNode& node : nodes)
    if (focused && node.object == focused) {
      // The canvas's scale at this control: the ring keeps one look on every window size.
      const Affine2& m = node.toScreen;
      const float scale = std::sqrt(std::fabs(m.ex.x * m.ey.y - m.ey.x * m.ex.y));
      addRing(node.screenRect(), scale, atlas, out);
    }
}

void UiBatchBuilder::addRing(const UiRect& r, float scale, GlyphAtlas& atlas, UiBatch& out) {
  // Four bars just outside the rect, thick enough to see at any window size. A tall card gets
  // no thicker a ring than a button: a wide one would reach over its neighbours.
  const float w =
      std::clamp(r.size.y * 0.05f, std::max(2.0f, 4.0f * scale), std::max(3.0f, 8.0f * scale));
  const float gap = w;
  Vec2 lo = r.min - Vec2{gap + w, gap + w}, hi = r.max() + Vec2{gap + w, gap + w};
  PackedColor c = UiBatch::pack(kFocusRing);
  auto quad = [&](Vec2 a, Vec2 b) {
    out.addQuad(atlas.texture(), {Vec2{a.x, a.y}, Vec2{b.x, a.y}, Vec2{b.x, b.y}, Vec2{a.x, b.y}},
                atlas.whiteUv(), atlas.whiteUv(), c);
  };
  quad(lo, {hi.x, lo.y + w});
  quad({lo.x, hi.y - w}, hi);
  quad({lo.x, lo.y + w}, {lo.x + w, hi.y - w});
  quad({hi.x - w, lo.y + w}, {hi.x, hi.y - w});
}

void UiBatchBuilder::addText(const UiNode& node, const Color& tint, FontSet& fonts,
                             GlyphAtlas& atlas, UiBatch& out) {
  const Text& text = *node.text;
  Color color = text.color * tint;
  const FontFace* face = fonts.face(text.bold, text.display);
  if (!face || color.a <= 0 || text.fontSize <= 0) return;
  PackedColor packed = UiBatch::pack(color);
  shapeText(*face, text.text, text.fontSize, shaped_);

  // Rasterise at the size the text has on the screen, whatever scales it on the way there.
  float pixelsPerUnit = glm::length(node.toScreen.ey);
  int bucket = GlyphAtlas::bucketFor(text.fontSize * pixelsPerUnit);
  float k = text.fontSize / static_cast<float>(bucket);  // reference units per raster pixel

  float centerY = 0.5f * (node.localMin.y + node.localMax.y);
  float top = centerY + 0.5f * shaped_.size.y;
  for (const ShapedGlyph& sg : shaped_.glyphs) {
    const AtlasGlyph* g = atlas.glyph(*face, sg.glyph, bucket);
    if (!g) {
      atlasFull_ = true;
      continue;
    }
    if (g->size.x <= 0) continue;
    float width = shaped_.lineWidths[sg.line];
    float lineX = text.alignment == TextAlign::Left ? node.localMin.x
                  : text.alignment == TextAlign::Right
                      ? node.localMax.x - width
                      : 0.5f * (node.localMin.x + node.localMax.x - width);
    float baseline = top - shaped_.ascent - static_cast<float>(sg.line) * shaped_.lineHeight;
    float x0 = lineX + sg.x + g->offset.x * k;
    float yTop = baseline - g->offset.y * k;
    Vec2 lo{x0, yTop - g->size.y * k}, hi{x0 + g->size.x * k, yTop};
    out.addQuad(atlas.texture(), corners(node.toScreen, lo, hi), atlas.uv(g->texelMin),
                atlas.uv(g->texelMax), packed);
  }
}

}  // namespace dl
