/*
 * Turns the bike's position into a share of the track line, measured on the ground with height
 * dropped, and shows it beside the riding time. Each frame LineProgress projects the bike onto the
 * line and moves its best distance forward only; the percentage and the bar both come from that
 * one share.
 */
#include "game/frontend/ride_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/gameplay/game_play_script_handler.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

dl::Vec3 ground(const dl::Vec3& v) {
  return {v.x, 0, v.z};
}

// The point of the line nearest to `p` on the ground among those whose distance along the line
// is at most `reach`: its distance along the line and its distance to `p`.
struct Nearest {
  float along = 0;
  // Infinite until a segment is measured, so a line of fewer than two points yields no usable hit.
  float off = INFINITY;
};
Nearest nearestOnGround(const std::vector<dl::Vec3>& line, const dl::Vec3& p, float reach) {
  Nearest best;
  const dl::Vec3 q = ground(p);
  float total = 0;
  for (size_t i = 0; i + 1 < line.size() && total <= reach; ++i) {
    const dl::Vec3 a = ground(line[i]), ab = ground(line[i + 1]) - a;
    const float length = glm::length(ab);
    float t = length > 0 ? std::clamp(glm::dot(q - a, ab) / (length * length), 0.0f, 1.0f) : 0.0f;
    // Cuts the segment where the reach ends: starting at 90 with length 20 and reach 100, t stops
    // at 0.5. A segment of zero length uses t = 0, which avoids dividing by zero.
    t = std::min(t, length > 0 ? (reach - total) / length : 0.0f);
    const float d = glm::length(q - (a + ab * t));
    if (d < best.off) best = {total + t * length, d};
    total += length;
  }
  return best;
}

}  // namespace

// The finish is the corner that comes first along the line: corners at 480 and 486 on a line of
// 500 give 480. Without corners it is the full length.
LineProgress::LineProgress(std::vector<dl::Vec3> line, const std::vector<dl::Vec3>& finishCorners)
    : line_(std::move(line)) {
  float total = 0;
  for (size_t i = 0; i + 1 < line_.size(); ++i)
    total += glm::length(ground(line_[i + 1]) - ground(line_[i]));
  finish_ = total;
  for (const dl::Vec3& corner : finishCorners)
    finish_ = std::min(finish_, nearestOnGround(line_, corner, INFINITY).along);
}

// The search ends kReach past the best distance, so a later stretch passing close by cannot make
// progress jump ahead. A bike outside the corridor leaves the best distance as it was.
float LineProgress::update(const dl::Vec3& p) {
  const Nearest n = nearestOnGround(line_, p, best_ + kReach);
  if (n.off <= kCorridor) best_ = std::max(best_, n.along);
  return share();
}

float LineProgress::share() const {
  return finish_ > 0 ? std::min(best_ / finish_, 1.0f) : 0.0f;
}

std::string elapsedFigure(float seconds) {
  // Whole tenths are cut, not rounded: 83.47 seconds gives 834, shown as 1:23.4, and 59.99 shows
  // 0:59.9, never 0:60.0.
  const int tenths = static_cast<int>(std::max(seconds, 0.0f) * 10.0f);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

void RideProgress::frameStep() {
  // The controller keeps the riding time: from the start signal to the end, not in the
  // countdown, a pause, a dialog or the video it plays.
  if (const GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get())
    elapsed = static_cast<float>(c->ridingTime);
  if (dl::Text* t = elapsedText.get()) t->text = elapsedFigure(elapsed);
  // Progress never runs backwards on screen after a respawn or a wobble.
  const dl::GameObject* b = bike.get();
  // Without a bike the last share reached stays on screen.
  const float share = b ? line.update(b->transform().position()) : line.share();
  if (dl::Text* t = percentText.get())
    t->text = std::to_string(static_cast<int>(share * 100.0f)) + "%";
  if (dl::Image* i = bar.get()) i->transform().setLocalScale({share, 1.0f, 1.0f});
}

RideProgress& buildRideProgress(dl::Engine& engine, dl::GameObject& bike,
                                std::vector<dl::Vec3> line,
                                const std::vector<dl::Vec3>& finishCorners, float bannerRoom) {
  using ui::Anchor;
  ui::Kit kit(engine);
  dl::GameObject& canvas = kit.canvas("ProgressCanvas", 1);
  dl::GameObject& panel = kit.panel(canvas, "Progress", Anchor::TopLeft, {40, -40 - bannerRoom},
                                    {420, 130}, {0.05f, 0.05f, 0.06f, 0.72f});
  kit.label(panel, "Caption", "TIME", Anchor::TopLeft, {24, -14}, {120, 40}, 28, {1, 1, 1, 0.6f},
            true, dl::TextAlign::Left);
  dl::Text& time = kit.label(panel, "Elapsed", "0:00.0", Anchor::TopLeft, {120, -6}, {280, 64}, 56,
                             ui::Palette::text, true, dl::TextAlign::Left);
  kit.panel(panel, "TrackBack", Anchor::BottomLeft, {24, 22}, {290, 20}, {1, 1, 1, 0.15f});
  dl::GameObject& fill =
      kit.panel(panel, "TrackFill", Anchor::BottomLeft, {24, 22}, {290, 20}, ui::Palette::go);
  // With the pivot on the left edge, frameStep's horizontal scaling makes the bar grow rightwards
  // instead of from its middle.
  fill.getComponent<dl::RectTransform>()->pivot = {0, 0.5f};
  dl::Text& percent = kit.label(panel, "Percent", "0%", Anchor::BottomRight, {-20, 12}, {90, 40},
                                32, ui::Palette::text, true, dl::TextAlign::Right);
  auto& progress = canvas.addComponent<RideProgress>();
  progress.bike = bike;
  progress.line = LineProgress(std::move(line), finishCorners);
  progress.elapsedText = time;
  progress.percentText = percent;
  progress.bar = fill.getComponent<dl::Image>();
  return progress;
}

}  // namespace game
