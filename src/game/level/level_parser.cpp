/*
 * Turns the text of a level file into a LevelFile, or into a list of issues when anything is
 * wrong; a result never carries both. Control runs from parseLevel, which vets and reads the file,
 * to parseLevelText, which guards, parses and checks the text, and on to the read functions, one
 * for each section of the JSON. These share one issue sink and carry on past a bad value, so a
 * single run gathers problems from the whole file. The level rules of checkLevel run only when
 * reading recorded no issue, so they see values that were all read properly.
 */
#include "game/level/level_parser.h"

#include <algorithm>
#include <sstream>

#include "engine/core/plain_file.h"
#include "game/gameplay/ride_tape.h"
#include "game/level/level_checker.h"
#include "game/level/level_json_reader.h"
#include "game/level/level_limits.h"
#include "game/level/level_syntax.h"
#include "game/level/level_tags.h"

namespace game {
namespace {

using R = JsonObjectReader;

// Shared by both entry points so that an oversized file gets the same words from either. Shifting
// by 10 turns bytes into KB: 1 << 20 bytes gives 1024.
std::string tooLarge() {
  return "the file is too large for a level (over " +
         std::to_string(level_limits::kMaxFileBytes >> 10) + " KB)";
}

// Why `path` is not a level file that can be read, told apart so the author knows what to fix
// (a FIFO is never opened: it would wait for a writer).
std::optional<std::string> notAFile(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  // The error_code overloads report failure through `ec` instead of throwing, so an unreadable
  // path ends up as a message.
  std::error_code ec;
  // symlink_status looks at the link itself and status follows it. A name that does not exist is
  // caught by the first call, so not_found from the second can only mean a link whose target is
  // missing.
  const fs::file_status link = fs::symlink_status(path, ec);
  if (link.type() == fs::file_type::not_found) return "no such file";
  const fs::file_status target = fs::status(path, ec);
  switch (target.type()) {
    case fs::file_type::regular:
      return std::nullopt;
    case fs::file_type::not_found:
      return "a link to nothing (" + fs::read_symlink(path, ec).string() + ")";
    case fs::file_type::directory:
      return "a folder, not a level file";
    case fs::file_type::fifo:
    case fs::file_type::socket:
    case fs::file_type::block:
    case fs::file_type::character:
      return "not a plain file (a pipe, socket or device)";
    // Reached for example when a folder on the way denies access; `ec` then holds the reason given
    // by the second lookup.
    default:
      return "cannot read it" + (ec ? ": " + ec.message() : std::string());
  }
}

// Sets `target` when the key is present and valid.
template <class T, class U>
void take(T& target, const std::optional<U>& value) {
  // An empty value leaves the default of the target in place and reading goes on. The reader has
  // already recorded a wrong value, and absence is an issue only where the caller also uses
  // require().
  if (value) target = *value;
}

// require() and the typed getter share the work for a mandatory key: the first records that it is
// missing, the second that its value is wrong. The other read functions follow the same pattern.
void readCutScene(R& r, CutScene& cut) {
  r.require("length");
  take(cut.length, r.number("length", Range::Positive));
  r.require("path", "the intro camera's keys");
  r.eachObject("path", [&](R& k, size_t) {
    CutSceneKey key;
    k.require("time");
    k.require("position");
    k.require("lookAt");
    take(key.time, k.number("time", Range::NonNegative));
    take(key.position, k.vec3("position"));
    take(key.lookAt, k.vec3("lookAt"));
    // Added even if some of its fields were wrong. Entries that are not objects are skipped, but
    // they record an issue and so the level is dropped; in a level that reaches checkLevel, index
    // i here is item i of the JSON list.
    cut.path.push_back(key);
  });
}

// Each colour is optional on its own, so a file can change just the top of a band and keep the
// other defaults.
void readBand(R& r, const std::string& key, HorizonBandLook& band) {
  r.object(key, [&](R& b) {
    take(band.foot, b.color("foot"));
    take(band.flank, b.color("flank"));
    take(band.top, b.color("top"));
  });
}

// No key is required at this level; whatever the file leaves out keeps the default of LevelLook.
// Only a cutScene, once present, has mandatory keys of its own.
void readArchitecture(R& r, LevelLook& look) {
  take(look.sky, r.color("sky"));
  take(look.ambientSky, r.color("ambientSky"));
  take(look.ambientEquator, r.color("ambientEquator"));
  take(look.ambientGround, r.color("ambientGround"));
  take(look.rain, r.flag("rain"));
  take(look.clouds, r.number("clouds", Range::NonNegative));
  r.object("sun", [&](R& s) {
    take(look.sun.pitch, s.number("pitch"));
    take(look.sun.yaw, s.number("yaw"));
    take(look.sun.color, s.color("color"));
    take(look.sun.intensity, s.number("intensity", Range::NonNegative));
  });
  take(look.fog, r.number("fog", Range::NonNegative));
  if (std::optional<dl::Color> c = r.color("fogColor")) look.fogColor = c;
  r.object("horizon", [&](R& h) {
    readBand(h, "hills", look.horizon.hills);
    readBand(h, "mountains", look.horizon.mountains);
    take(look.horizon.snowLine, h.number("snowLine", Range::NonNegative));
    take(look.horizon.ridged, h.number("ridged", Range::NonNegative));
  });
  r.object("cutScene", [&](R& c) {
    // Created only when the file has a cutScene object, so a level without one keeps an empty
    // optional, which checkLimits tests before it counts camera keys.
    look.cutScene.emplace();
    readCutScene(c, *look.cutScene);
  });
}

void readGround(R& r, LevelFile& level) {
  r.eachObject("ground", [&](R& g, size_t) {
    GroundPiece piece;
    g.require("from");
    g.require("to");
    take(piece.from, g.vec3("from"));
    take(piece.to, g.vec3("to"));
    take(piece.width, g.number("width", Range::Positive));
    take(piece.thickness, g.number("thickness", Range::Positive));
    take(piece.surface, g.text("surface"));
    // The look follows the surface unless the file names one, so this line must stay after the
    // surface is read and before the look is. A "street" piece gets "asphalt"; any other surface
    // lends its own name.
    piece.look = piece.surface == "street" ? "asphalt" : piece.surface;
    take(piece.look, g.text("look"));
    take(piece.fences, g.flag("fences"));
    level.ground.push_back(piece);
  });
}

void readRamps(R& r, LevelFile& level) {
  r.eachObject("ramps", [&](R& g, size_t) {
    Ramp ramp;
    // Only these three are mandatory; a ramp may leave out its yaw, width, stunt flag and surface
    // and keep the defaults of Ramp.
    g.require("position");
    g.require("length");
    g.require("height");
    take(ramp.position, g.vec3("position"));
    take(ramp.yaw, g.number("yaw"));
    take(ramp.width, g.number("width", Range::Positive));
    take(ramp.length, g.number("length", Range::Positive));
    take(ramp.height, g.number("height", Range::Positive));
    take(ramp.stunt, g.flag("stunt"));
    take(ramp.surface, g.text("surface"));
    level.ramps.push_back(ramp);
  });
}

// With `sizeRequired` false the caller must have put a usable size in `box` beforehand. A size in
// the file is read and range-checked either way and replaces it.
void readBox(R& r, Box& box, bool sizeRequired) {
  r.require("position");
  if (sizeRequired) r.require("size");
  take(box.position, r.vec3("position"));
  take(box.size, r.vec3("size", Range::Positive));
  take(box.yaw, r.number("yaw"));
}

void readTriggers(R& r, LevelFile& level) {
  namespace n = level_names;
  r.eachObject("triggers", [&](R& t, size_t) {
    TriggerVolume v;
    t.require("tag");
    take(v.tag, t.text("tag"));
    // The tag has to be read before the box, because it decides whether the size may be left out.
    bool pickup = v.tag == n::kNosPickUp || v.tag == n::kTimePick;
    // Set before readBox so that a size given in the file still wins over this 2.5 m cube.
    if (pickup) v.box.size = {2.5f, 2.5f, 2.5f};
    readBox(t, v.box, !pickup);
    // The camera is optional, but one that is given needs both its position and the point it looks
    // at.
    t.object("camera", [&](R& c) {
      ZoneCamera cam;
      c.require("position");
      c.require("lookAt");
      take(cam.position, c.vec3("position"));
      take(cam.lookAt, c.vec3("lookAt"));
      v.camera = cam;
    });
    level.triggers.push_back(v);
  });
}

void readCheckpointsAndZones(R& r, LevelFile& level) {
  r.eachObject("checkpoints", [&](R& c, size_t) {
    Checkpoint cp;
    c.require("position");
    take(cp.position, c.vec3("position"));
    take(cp.yaw, c.number("yaw"));
    take(cp.size, c.vec3("size", Range::Positive));
    level.checkpoints.push_back(cp);
  });
  r.eachObject("catchZones", [&](R& c, size_t) {
    Box box;
    // A catch zone has no default size to fall back on, so the file must state one.
    readBox(c, box, true);
    level.catchZones.push_back(box);
  });
}

void readProps(R& r, LevelFile& level) {
  r.eachObject("props", [&](R& p, size_t) {
    BreakableProp prop;
    p.require("position");
    p.require("pieces");
    take(prop.position, p.vec3("position"));
    take(prop.yaw, p.number("yaw"));
    // Nested lists extend the pointer of their parent, so a bad size in the first piece of the
    // third prop is reported at /props/2/pieces/0/size.
    p.eachObject("pieces", [&](R& q, size_t) {
      PropPiece piece;
      q.require("offset");
      q.require("size");
      take(piece.offset, q.vec3("offset"));
      take(piece.size, q.vec3("size", Range::Positive));
      // Assigned directly instead of through take(), so a piece without a mass stays marked as
      // having none rather than getting a number here.
      piece.mass = q.number("mass", Range::Positive);
      take(piece.look, q.text("look"));
      prop.pieces.push_back(piece);
    });
    level.props.push_back(prop);
  });
}

void readDoors(R& r, LevelFile& level) {
  r.eachObject("doors", [&](R& d, size_t) {
    Door door;
    d.require("position");
    take(door.position, d.vec3("position"));
    take(door.yaw, d.number("yaw"));
    take(door.width, d.number("width", Range::Positive));
    take(door.height, d.number("height", Range::Positive));
    // Swing and yaw take any sign, while the sizes, the time and the trigger distance of a door
    // must be above zero.
    take(door.swing, d.number("swing"));
    take(door.time, d.number("time", Range::Positive));
    take(door.triggerDistance, d.number("triggerDistance", Range::Positive));
    level.doors.push_back(door);
  });
}

void readDecor(R& r, LevelFile& level) {
  r.eachObject("decor", [&](R& d, size_t) {
    Decor decor;
    d.require("kind");
    d.require("position");
    take(decor.kind, d.text("kind"));
    take(decor.position, d.vec3("position"));
    take(decor.yaw, d.number("yaw"));
    take(decor.scale, d.number("scale", Range::Positive));
    take(decor.color, d.color("color"));
    level.decor.push_back(decor);
  });
}

// Path points are either [x, y, z] or { position, boost, maxSpeed }.
void readPath(R& r, LevelFile& level) {
  // A missing path is reported once here and the function ends, which also guarantees that raw()
  // below finds the key and can be dereferenced.
  if (!r.require("path", "the autopilot's centre line")) return;
  const Json& list = *r.raw("path");
  if (!list.is_array()) {
    r.error(r.at("path"), "expected a list of points");
    return;
  }
  // Walks the list by hand because eachObject would record the short [x, y, z] form as a wrong
  // type.
  for (size_t i = 0; i < list.size(); ++i) {
    std::string place = r.at("path") + "/" + std::to_string(i);
    const Json& item = list[i];
    PathPoint point;
    if (item.is_array()) {
      take(point.position, r.vec3Value(item, place));
    } else if (item.is_object()) {
      // The item gets a reader of its own on the same sink, so its issues join the rest under a
      // pointer such as /path/4/boost. finish() has to be called by hand here, or unknown keys in
      // a point would go unnoticed.
      R p(item, place, r.sink());
      p.require("position");
      take(point.position, p.vec3("position"));
      take(point.boost, p.flag("boost"));
      take(point.maxSpeed, p.number("maxSpeed", Range::NonNegative));
      p.finish();
    } else {
      r.error(place, "expected a point [x, y, z] or an object");
    }
    level.path.push_back(point);
  }
}

// Each section reads only its own keys, so the order of the calls affects the order of the issues
// and not the values read.
void readLevel(R& r, LevelFile& level) {
  if (r.require("mode", "0 racing, 1 mega-ramp or 2 pro")) {
    if (auto mode = r.integer("mode")) {
      // The range is tested before the cast, so a number such as 3 never becomes a LevelMode
      // without a meaning.
      if (*mode < 0 || *mode > 2)
        r.error(r.at("mode"),
                "the mode is 0 racing, 1 mega-ramp or 2 pro (found " + std::to_string(*mode) + ")");
      else
        level.mode = static_cast<LevelMode>(*mode);
    }
  }
  if (r.require("level", "the level number, from 1")) {
    if (auto number = r.integer("level")) {
      if (*number < 1)
        r.error(r.at("level"), "level numbers start at 1 (found " + std::to_string(*number) + ")");
      else
        level.level = *number;
    }
  }
  take(level.name, r.text("name"));
  r.object("architecture", [&](R& a) { readArchitecture(a, level.look); });
  // level.start is assigned only when the file has a start object, so its absence can still be
  // told from a start at the default position.
  r.object("start", [&](R& s) {
    StartPoint start;
    s.require("position");
    take(start.position, s.vec3("position"));
    take(start.yaw, s.number("yaw"));
    level.start = start;
  });
  // Stays empty when the file sets no limit, as no default is filled in.
  level.timeLimit = r.number("timeLimit", Range::Positive);
  readGround(r, level);
  readRamps(r, level);
  readTriggers(r, level);
  readCheckpointsAndZones(r, level);
  readProps(r, level);
  readDoors(r, level);
  readDecor(r, level);
  readPath(r, level);
}

}  // namespace

// `file` only labels the issues and the level; nothing is opened under that name. The guards run
// from cheap to costly: size, nesting, JSON syntax, fields, then the rules of checkLevel.
LevelResult parseLevelText(const std::string& text, const std::string& file) {
  LevelResult result;
  // Needed even though parseLevel caps its read, because text can also come here directly. It also
  // bounds the nesting scan that follows.
  if (text.size() > level_limits::kMaxFileBytes) {
    result.issues.push_back({file, "", 0, 0, tooLarge()});
    return result;
  }
  // Checked before parsing: the parser would build every level of a deep nest first.
  if (level_limits::nestingTooDeep(text, file, result.issues)) return result;
  try {
    std::optional<Json> root = parseLevelJson(text, file, result.issues);
    if (!root) return result;
    if (!root->is_object()) {
      result.issues.push_back({file, "", 0, 0, "a level file holds one JSON object { ... }"});
      return result;
    }
    LevelFile level;
    level.file = file;
    // The sink points at result.issues itself, so whatever the readers record is already in the
    // result when it is tested below.
    IssueSink sink{file, &result.issues};
    R reader(*root, "", sink);
    readLevel(reader, level);
    // Must follow readLevel: unknown keys are those that were never asked for, so an earlier call
    // would report the whole file.
    reader.finish();
    // A level with reading errors holds defaults in place of the bad values, and checking it would
    // add misleading issues about numbers the author never wrote.
    if (!result.issues.empty()) return result;
    // Replaces the list, which is known to be empty at this point, so no earlier issue is lost.
    result.issues = checkLevel(level);
    if (result.issues.empty()) result.level = std::move(level);
  } catch (const std::exception& e) {
    // Nothing above should throw; a bad file still must not take the game down.
    result.level.reset();
    result.issues.push_back({file, "", 0, 0, std::string("cannot read the level: ") + e.what()});
  }
  return result;
}

LevelResult parseLevel(const std::filesystem::path& path) {
  std::string file = path.string();
  if (auto why = notAFile(path)) return {std::nullopt, {{file, "", 0, 0, *why}}};
  // Opened as a regular file only, without blocking: the file may have been swapped for a pipe
  // since it was looked at.
  std::string why;
  std::optional<std::string> text = dl::readPlainFile(path, level_limits::kMaxFileBytes, why);
  if (!text) {
    // Tells an oversized file from other read failures by the opening words of the message from
    // readPlainFile, so this prefix must stay in step with that wording. rfind with position 0
    // matches only at the start.
    bool large = why.rfind("larger than", 0) == 0;
    return {std::nullopt, {{file, "", 0, 0, large ? tooLarge() : "cannot read the file: " + why}}};
  }
  LevelResult result = parseLevelText(*text, file);
  // Taken over the raw text and not the parsed values, and only for a level that passed. A level
  // made by parseLevelText alone does not have it set.
  if (result.level) result.level->contentHash = contentHash(*text);
  return result;
}

}  // namespace game
