#pragma once
// F12 in a windowed run saves the picture of the window as a PNG, into the player's pictures
// folder ($XDG_PICTURES_DIR/dirtline/, as the desktop's user-dirs.dirs names it) or, without one,
// the data folder's screenshots/, and says where in a short note on the screen for a moment.
#include <filesystem>
#include <optional>
#include <string>

namespace dl {

class Engine;
class GameObject;
class Renderer;

// Where F12's pictures go: the pictures folder's dirtline/, else `dataDir`/screenshots; empty
// when there is neither. `env` reads an environment variable (getenv in the game).
std::filesystem::path screenshotFolder(const std::optional<std::filesystem::path>& dataDir,
                                       const char* (*env)(const char*));

class ScreenshotKey {
 public:
  // `dataDirOverride`: the program's --data-dir, when given.
  explicit ScreenshotKey(std::optional<std::filesystem::path> dataDirOverride)
      : dataDirOverride_(std::move(dataDirOverride)) {}
  // After the frame is drawn, before it is shown: on F12, the drawn picture is written.
  // Returns the file written, or nothing (no F12, or the write failed, which the note says).
  std::optional<std::filesystem::path> afterFrame(Engine& engine, Renderer& renderer);

 private:
  void note(Engine& engine, const std::string& text);
  std::optional<std::filesystem::path> dataDirOverride_;
};

}  // namespace dl
