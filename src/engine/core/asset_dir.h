#pragma once
// Where the game's data files are (levels, the garage, the services file), found from the
// program's own place so that an installed copy works wherever it was installed:
//   1. <folder of the program>/../share/dirtline, the installed layout (bin/ beside share/);
//   2. for a program inside the build tree it was built in, the source tree's assets/.
// Anywhere else the installed place is answered, and the files missing there are reported by
// whatever reads them.
#include <filesystem>

namespace dl {

const std::filesystem::path& assetDir();
// Where the files the build draws are (the level cards' pictures): the installed share/dirtline,
// or for a program inside its build tree, that build tree.
std::filesystem::path builtAssetDir();

// The same choice for a program at `program`, with the build and source folders given (tests).
std::filesystem::path assetDirFor(const std::filesystem::path& program,
                                  const std::filesystem::path& buildDir,
                                  const std::filesystem::path& sourceAssets);

}  // namespace dl
