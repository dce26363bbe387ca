/*
 * Checks a parsed level against the rules of the game and gathers each breach as an issue with the
 * file, a slash-separated path to the place and a message. The limits are checked first, and an
 * issue there ends the run. After that each group of rules runs whatever the earlier ones found,
 * so one pass can report many faults. An empty list means the level passed. The list is moved out
 * to the caller, so a Checker is good for one run.
 */
#include "game/level/level_checker.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "game/level/level_geometry.h"
#include "game/level/level_limits.h"
#include "game/level/level_tags.h"

namespace game {
namespace {

namespace n = level_names;

constexpr int kMaxSlope = 45;            // degrees; steeper is a wall, not a ramp
constexpr int kMaxHeightOverGround = 3;  // m between a respawn point and the ground under it
// Built from kMaxSlope so that the message follows the limit; slabs and ramps share it.
const std::string kTooSteep = "steeper than " + std::to_string(kMaxSlope) + " degrees";

class Checker {
 public:
  explicit Checker(const LevelFile& level) : level_(level) {}

  LevelIssues run() {
    level_limits::checkLimits(level_, issues_);
    // A member is not moved implicitly on return, hence the std::move; it also leaves issues_
    // spent.
    if (!issues_.empty()) return std::move(issues_);  // the other checks are linear in the counts
    start();
    surfaces();
    overlaps();
    triggers();
    respawnPoints();
    props();
    scenery();
    rules();
    return std::move(issues_);
  }

 private:
  void add(std::string place, std::string message) {
    issues_.push_back({level_.file, std::move(place), 0, 0, std::move(message)});
  }
  // The index counts from 0: at("ground", 3, "look") gives "/ground/3/look", and without a key
  // "/ground/3".
  static std::string at(const char* list, size_t i, const char* key = nullptr) {
    std::string out = std::string("/") + list + "/" + std::to_string(i);
    return key ? out + "/" + key : out;
  }
  // Shared by the start point and the checkpoints. The height is cut to whole metres for the
  // message only: a point at y 8.5 over ground at y 2 is 6.5 m up, over the limit of 3, and is
  // reported as floating 6 m.
  void onGround(const std::string& place, const dl::Vec3& p, const char* what) {
    std::optional<float> y = groundBelow(level_, p);
    if (!y)
      add(place, std::string(what) + " is not over any ground piece or ramp");
    else if (p.y - *y > kMaxHeightOverGround)
      add(place, std::string(what) + " floats " + std::to_string(int(p.y - *y)) +
                     " m above the ground under it (at most " +
                     std::to_string(kMaxHeightOverGround) + " m)");
  }

  void start() {
    if (!level_.start)
      add("/start", "missing: every level needs a start point (the \"StartPoint\" object)");
    else
      onGround("/start/position", level_.start->position, "the start point");
  }

  void surfaces() {
    for (size_t i = 0; i < level_.ground.size(); ++i) {
      const GroundPiece& g = level_.ground[i];
      if (!n::contains(n::kSurfaces, g.surface))
        add(at("ground", i, "surface"),
            "unknown surface \"" + g.surface + "\" (known: " + n::joined(n::kSurfaces) + ")");
      if (!n::contains(n::kLooks, g.look))
        add(at("ground", i, "look"),
            "unknown look \"" + g.look + "\" (known: " + n::joined(n::kLooks) + ")");
      // Two ends less than 0.1 m apart give no useful direction, so the slope is judged only for
      // longer slabs. The pitch is taken without its sign because a slab may run uphill or down.
      if (glm::length(g.to - g.from) < 0.1f)
        add(at("ground", i), "from and to are the same point");
      else if (std::fabs(slabFrame(g).pitch) > kMaxSlope)
        add(at("ground", i), kTooSteep);
    }
    for (size_t i = 0; i < level_.ramps.size(); ++i) {
      const Ramp& r = level_.ramps[i];
      if (!n::contains(n::kSurfaces, r.surface))
        add(at("ramps", i, "surface"),
            "unknown surface \"" + r.surface + "\" (known: " + n::joined(n::kSurfaces) + ")");
      // A ramp 3 m high and 10 m long climbs at about 16.7 degrees and passes; 12 m over 10 m is
      // about 50 and fails. atan2 needs no division, so a length of 0 with some height simply
      // comes out as 90.
      if (std::atan2(r.height, r.length) * dl::Mathf::Rad2Deg > kMaxSlope)
        add(at("ramps", i), kTooSteep + ": make it longer or lower");
    }
  }

  // Two slabs of different looks whose tops lie in one plane and overlap flicker there, each
  // drawn through the other by turns (z-fighting). Slabs that only meet along an edge are fine.
  void overlaps() {
    // A slab's top face in level space. Its corners are middle ± right ± ahead, which is why the
    // two side vectors keep their half lengths instead of being unit vectors.
    struct Top {
      dl::Vec3 middle, normal, right, ahead;  // right and ahead: half the width and length
    };
    std::vector<Top> tops;
    for (const GroundPiece& g : level_.ground) {
      SlabFrame f = slabFrame(g);
      tops.push_back({f.topMiddle, f.rotation * dl::Vec3(0, 1, 0),
                      f.rotation * dl::Vec3(f.size.x * 0.5f, 0, 0),
                      f.rotation * dl::Vec3(0, 0, f.size.z * 0.5f)});
    }
    // Takes each pair once and blames the later slab, naming the earlier one in the message. The
    // entries of tops stand in the same order as level_.ground, so one index serves both. The
    // cheap comparison of looks comes first and spares most of the geometry when slabs share a
    // look.
    for (size_t j = 1; j < tops.size(); ++j)
      for (size_t i = 0; i < j; ++i) {
        const GroundPiece &a = level_.ground[i], &b = level_.ground[j];
        if (a.look == b.look || !coplanar(tops[i], tops[j]) || !overlapping(tops[i], tops[j]))
          continue;
        add(at("ground", j), "lies in the plane of /ground/" + std::to_string(i) +
                                 " and overlaps it with another look (\"" + b.look + "\" on \"" +
                                 a.look + "\"): the two flicker there; lift one by " +
                                 std::to_string(int(kLiftCm)) + " cm or trim it");
      }
  }
  // The normals must be nearly parallel and b's middle must lie within 2 cm of a's plane, measured
  // along a's normal: 1.5 cm off still counts, 3 cm does not. Slabs far apart on one level pass
  // this test too; overlapping() then tells them apart.
  template <class T>
  static bool coplanar(const T& a, const T& b) {
    return std::fabs(glm::dot(a.normal, b.normal)) > 0.99995f &&  // within about half a degree
           std::fabs(glm::dot(a.normal, b.middle - a.middle)) < kLiftCm * 0.01f;
  }
  // The two tops, seen from above, overlap by more than a few centimetres on every axis that
  // could part them (the rectangles' own sides).
  template <class T>
  static bool overlapping(const T& a, const T& b) {
    // A separating axis test on the ground plane: if the rectangles' shadows on any one side
    // direction do not overlap enough, the rectangles do not either. Height is dropped here since
    // coplanar() has already compared it.
    auto flat = [](dl::Vec3 v) { return dl::Vec2(v.x, v.z); };
    const dl::Vec2 offset = flat(b.middle - a.middle);
    const dl::Vec2 ar = flat(a.right), aa = flat(a.ahead), br = flat(b.right), ba = flat(b.ahead);
    for (dl::Vec2 side : {ar, aa, br, ba}) {
      float len = glm::length(side);
      // A side with no length seen from above cannot be made into an axis, and dividing by it
      // would spoil the numbers; such a pair counts as not overlapping.
      if (len < 1e-4f) return false;
      dl::Vec2 axis = side / len;
      // Half the length of a rectangle's shadow on the axis, from its two half sides.
      auto reach = [&](dl::Vec2 r, dl::Vec2 h) {
        return std::fabs(glm::dot(r, axis)) + std::fabs(glm::dot(h, axis));
      };
      // Negative when the shadows overlap. Two slabs 10 m wide, side by side with middles 9.98 m
      // apart, give 9.98 - 5 - 5 = -0.02, which is within kTouchM and so only a meeting edge; at 9
      // m apart the gap is -1 and the next axis decides.
      float gap = std::fabs(glm::dot(offset, axis)) - reach(ar, aa) - reach(br, ba);
      if (gap > -kTouchM) return false;
    }
    return true;
  }
  // Kept in centimetres because the message prints it as a whole number; coplanar() turns it into
  // metres.
  static constexpr float kLiftCm = 2;      // a step this small is ridden over unnoticed
  static constexpr float kTouchM = 0.05f;  // overlaps up to this are slabs that meet

  void triggers() {
    for (size_t i = 0; i < level_.triggers.size(); ++i) {
      const TriggerVolume& t = level_.triggers[i];
      // The door tag is tested before the list of known tags so that it gets its own advice.
      if (t.tag == n::kDoor) {
        add(at("triggers", i, "tag"), "door volumes come with their door: put it in /doors");
      } else if (!n::contains(n::kTriggerTags, t.tag)) {
        add(at("triggers", i, "tag"),
            "unknown tag \"" + t.tag + "\" (known: " + n::joined(n::kTriggerTags) + ")");
      } else if (t.tag == n::kGravity && !t.camera) {
        add(at("triggers", i, "camera"),
            "missing: a gravity zone needs its camera { position, lookAt }");
      }
      // Stands outside the chain above, so a volume with an unknown tag and a camera gets both
      // issues.
      if (t.tag != n::kGravity && t.camera)
        add(at("triggers", i, "camera"), "only gravity zones have a camera");
    }
  }

  // A revived bike is put at the checkpoint's position, so it must keep the same rule as the start
  // point.
  void respawnPoints() {
    for (size_t i = 0; i < level_.checkpoints.size(); ++i)
      onGround(at("checkpoints", i, "position"), level_.checkpoints[i].position, "the checkpoint");
  }

  void props() {
    for (size_t i = 0; i < level_.props.size(); ++i) {
      const BreakableProp& p = level_.props[i];
      if (p.pieces.empty()) add(at("props", i, "pieces"), "a breakable prop needs pieces");
      for (size_t j = 0; j < p.pieces.size(); ++j) {
        // at() handles one index, so the inner one is joined on here, as in "/props/2/pieces/0".
        std::string place = at("props", i) + "/pieces/" + std::to_string(j);
        const PropPiece& piece = p.pieces[j];
        // Asks whether a mass was given, not how large it is.
        if (!piece.mass)
          add(place + "/mass",
              "missing: every piece of a breakable prop has a body, give its mass");
        if (!n::contains(n::kLooks, piece.look))
          add(place + "/look",
              "unknown look \"" + piece.look + "\" (known: " + n::joined(n::kLooks) + ")");
      }
    }
  }

  void scenery() {
    for (size_t i = 0; i < level_.decor.size(); ++i)
      if (!n::contains(n::kDecorKinds, level_.decor[i].kind))
        add(at("decor", i, "kind"), "unknown kind \"" + level_.decor[i].kind +
                                        "\" (known: " + n::joined(n::kDecorKinds) + ")");
  }

  void rules() {
    bool pro = level_.mode == LevelMode::Pro;
    if (pro && !level_.timeLimit)
      add("/timeLimit", "missing: the pro level needs the clock's time limit");
    if (!pro && level_.timeLimit) add("/timeLimit", "only the pro level (mode 2) has a clock");

    // Either a "Levelcomplete" volume or a gravity zone will do; a finish trigger alone does not
    // count as an end.
    bool ends = false;
    for (const TriggerVolume& t : level_.triggers)
      ends = ends || t.tag == n::kLevelComplete || t.tag == n::kGravity;
    if (!ends)
      add("/triggers", "the level has no end: add a \"Levelcomplete\" volume or a gravity zone");

    if (level_.path.size() < 2) add("/path", "the centre line needs at least 2 points");
    // Starts at the second point, so each is compared with its predecessor and an empty path does
    // no harm.
    for (size_t i = 1; i < level_.path.size(); ++i)
      if (glm::length(level_.path[i].position - level_.path[i - 1].position) < 0.01f)
        add(at("path", i), "the same point as the one before");

    if (const auto& cut = level_.look.cutScene) {
      if (cut->path.empty()) add("/architecture/cutScene/path", "the intro needs camera keys");
      // With a length of 5, keys at 0, 2, 2 and 6 give two issues: the third does not move forward
      // in time, the fourth lies past the end. Equal times are refused as well as falling ones.
      for (size_t i = 0; i < cut->path.size(); ++i) {
        float t = cut->path[i].time;
        std::string place = "/architecture/cutScene/path/" + std::to_string(i) + "/time";
        if (t > cut->length) add(place, "after the end of the intro");
        if (i > 0 && t <= cut->path[i - 1].time) add(place, "keys go forward in time");
      }
    }
  }

  // Held by reference, so the level must outlive the checker; checkLevel() uses it up within one
  // call.
  const LevelFile& level_;
  LevelIssues issues_;
};

}  // namespace

LevelIssues checkLevel(const LevelFile& level) {
  return Checker(level).run();
}

}  // namespace game
