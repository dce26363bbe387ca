#pragma once
// Level files (assets/levels/*.json). One JSON object per level; metres, degrees, y up; a
// heading (yaw) of 0 rides towards +z. Colours are [r, g, b] or [r, g, b, a] in 0..1.
//
//   mode, level   required: 0 racing, 1 mega-ramp, 2 pro; level numbers start at 1
//   name          shown to authors only
//   architecture  { sky, ambientSky, ambientEquator, ambientGround: colour, rain: bool,
//                   clouds = 0.4 (share of the sky, 0 clear to 1 overcast),
//                   sun: { pitch = 50, yaw = -35, color, intensity = 1.1 } (pitch: degrees its
//                     light points down, low for a rising or setting sun; yaw 0 shines along +z),
//                   fog = 0.0022 (haze per metre), fogColor (ambientEquator without it),
//                   horizon: { hills, mountains: { foot, flank, top: colour }, snowLine = 0.68,
//                     ridged = 0.85 } (the land beyond the edge, coloured up its slopes;
//                     mountain crests turn white above snowLine times their height, never above
//                     1; ridged 0 rolls, 1 comes to sharp peaks),
//                   cutScene: { length: s, path: [{ time, position, lookAt }] } }
//   start         required { position, yaw }: where the bike starts ("StartPoint")
//   timeLimit     s on the clock; the pro level needs it, the others must not have it
//   ground        [{ from, to, width = 10, thickness = 1, surface = "dirt", look, fences }]
//                 from/to run along the middle of the riding surface; surface is the collider
//                 tag (street, dirt, grass); look defaults to the surface's look
//   ramps         [{ position, yaw, width = 6, length, height, stunt, surface = "dirt" }]
//                 a wedge rising from its foot at position to height at the lip; a stunt ramp
//                 gets a "Stunt" volume just past its lip
//   triggers      [{ tag, position, size, yaw, camera }] boxes centred on position; tag is one
//                 of Levelcomplete, LevelFail, NosPickUp, Stunt, TimePick, Gravity,
//                 FinishTrigger, CameraHeight; pickups default to a 2.5 m cube; a Gravity zone
//                 needs camera { position, lookAt }; door volumes come with their door
//   checkpoints   [{ position, yaw, size = [14, 6, 2] }] position/yaw is the respawn pose
//   catchZones    [{ position, size, yaw }] below gaps: stops a bike that fell, offers a revive
//   props         [{ position, yaw, pieces: [{ offset, size, mass, look = "wood" }] }]
//                 breakable: every piece needs a mass (its body); they fly apart when hit
//   doors         [{ position, yaw, width = 10, height = 5, swing = 100, time = 0.5,
//                   triggerDistance = 25 }] swings open when the bike is that close
//   decor         [{ kind, position, yaw, scale = 1, color }] kind: cone, flag, banner, tyres,
//                 hay, tree, arch, tower, stand, arrow (a board before a bend: its chevrons
//                 point right seen from its heading's side; yaw + 180 points them left)
//   path          required, 2 points or more: the autopilot's centre line, each [x, y, z] or
//                 { position, boost, maxSpeed }; boost and maxSpeed (speed units) hold from
//                 this point to the next, so put the point with maxSpeed before the ramp
//
// The level's edge is the rectangle that its ground covers (level_bounds.h): a striped band
// marks the ground that ends on it, and catch volumes beyond it and below the lowest ground
// catch a bike that leaves the level.
//
// Unknown keys are errors, so that a misspelt key is not silently ignored; keys that start with
// "_" are notes for authors. Looks: dirt, grass, asphalt, wood, metal, sand, concrete, crate,
// stripes, checker, redwhite, rock, water. The structure is checked first; the level's rules
// (level_checker.h) once the structure is sound.
#include <filesystem>
#include <optional>
#include <string>

#include "game/level/level_file.h"
#include "game/level/level_issue.h"

namespace game {

struct LevelResult {
  std::optional<LevelFile> level;  // only when there are no issues
  LevelIssues issues;
  bool ok() const { return issues.empty(); }
};

// Reads, parses and checks one file. Never throws.
LevelResult parseLevel(const std::filesystem::path& path);
// The same for text already in memory; `file` names it in the messages.
LevelResult parseLevelText(const std::string& text, const std::string& file);

}  // namespace game
