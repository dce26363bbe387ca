#pragma once
// What a wheel throws up, in the colour of the ground it rolls on: brown dust off dirt, pale
// dust off sand, grey off asphalt and concrete, and in the rain dark wet mud off soft ground and
// a pale spray off hard ground. A level's root carries one `SurfaceDust` that knows the look of
// each of its riding surfaces; the bike's surface effect asks it about the collider under a
// wheel and keeps the surface kind's colour where it has no answer.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/vec.h"

namespace game {

// The colour thrown up off a named ground look (see track_look.h), dry or wet; none for a look
// that throws nothing recognisable.
std::optional<dl::Color> dustColor(std::string_view look, bool wet);

class SurfaceDust : public dl::Component {
 public:
  bool wet = false;  // the level's rain: soft ground throws mud

  // Remembers the look of a riding surface (an object with the surface's collider).
  void add(const dl::GameObject& ground, std::string_view look);
  // The colour thrown up off that object, if it is one of this level's surfaces.
  std::optional<dl::Color> colorOf(const dl::GameObject& ground) const;
  // The surfaces' table of the level the object belongs to (on its parent), if any.
  static const SurfaceDust* of(const dl::GameObject& ground);

 private:
  std::vector<std::pair<dl::ObjectId, dl::Color>> colors_;
};

}  // namespace game
