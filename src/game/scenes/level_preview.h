#pragma once
// The level cards' pictures: each level drawn by the game's own renderer from its level file,
// from a fixed camera high behind the start looking down the line. The build draws them once
// (dirtline-preview) and the menu shows them from levelPreviewDir().
#include <filesystem>
#include <string>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "game/level/level_file.h"

namespace dl {
struct RenderTarget;
}

namespace game {

// "racing-1", "mega-ramp-3", "pro-1": the picture's file name without ".png".
std::string levelPreviewName(int mode, int level);

// Where the build put the pictures (the build tree's previews/, or the installed share/).
std::filesystem::path levelPreviewDir();

// The level drawn into `target` of the current GL context, by an engine of its own.
dl::PixelImage drawLevelPreview(const LevelFile& level, const dl::RenderTarget& target);

// The picture of that level as a texture, or null when the build drew none.
dl::TexturePtr loadLevelPreview(int mode, int level);

}  // namespace game
