#pragma once
// The shared materials of track pieces and scenery, generated once per run. Track meshes carry
// texture coordinates in metres (level_meshes.h), so each textured look sets its own tile size
// through the material's texture scale and one material serves pieces of every size.
#include <string_view>
#include <vector>

#include "engine/render/material.h"

namespace game::track_look {

// A named look of level files (dirt, grass, asphalt, wood, metal, sand, concrete, crate,
// stripes) or of the builder's own pieces (checker, fence, tyre, water, rock, ...). Unknown
// names give a plain grey.
dl::MaterialPtr material(std::string_view look);

// The look's texture laid over other ground and faded by the mesh's vertex alpha (the
// verges where a track spills onto the field, foam on water). Shared per look.
dl::MaterialPtr verge(std::string_view look);

// The looks that carry a generated texture, and making one look's texture ahead of its first
// use (any thread; a texture is made once, whoever asks first, and shared).
std::vector<std::string_view> texturedLooks();
void makeTexture(std::string_view look);
// The look's texture if it is made already, else null: never waits and never makes it.
dl::TexturePtr textureIfMade(std::string_view look);
// A freshly generated copy of a look's texture, bypassing the cache (null for an untextured look).
dl::TexturePtr generateTexture(std::string_view look);
// Textures generated so far in this process (a warmed-up ride makes none).
int texturesMadeSoFar();

// A plain colour; glowing (emission > 0) for pickups and lamps. Shared per colour.
dl::MaterialPtr plain(const dl::Color& color, float emission = 0);

// The sky of a level: unlit, its colour the top of the sky gradient.
dl::MaterialPtr sky(const dl::Color& top);

}  // namespace game::track_look
