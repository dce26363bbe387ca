/*
 * Saves the drawn frame as a PNG when F12 goes down and tells the player on the screen how it
 * went. afterFrame finds the folder through screenshotFolder, picks an unused name, writes the
 * pixels and then calls note. The note is an object of its own that is built at the first use,
 * hidden after a moment and shown again for the next message. Pixels are read before the note is
 * touched, so a picture does not show its own message.
 */
#include "app/screenshot_key.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/store/data_dir.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

constexpr float kNoteSeconds = 2.5f;  // s of real time the note stays

// XDG_PICTURES_DIR from user-dirs.dirs: a line XDG_PICTURES_DIR="$HOME/Pictures" (the only
// form the desktop writes: an absolute path or one under $HOME).
std::optional<fs::path> picturesFromUserDirs(const fs::path& file, const fs::path& home) {
  // A missing file needs no check: the first getline fails and the result is empty.
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // rfind at position 0 is a starts-with test. It also guarantees a non-empty line before back()
    // is called.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // relative_path drops the leading slash. Without it, joining the home folder with "/Pictures"
    // would give "/Pictures", as an absolute right-hand side replaces the left.
    if (value.rfind("$HOME", 0) == 0) return home / fs::path(value.substr(5)).relative_path();
    if (!value.empty() && value.front() == '/') return fs::path(value);
  }
  return std::nullopt;
}

// Takes itself off the screen a moment after it was shown.
class ScreenNote : public Component {
 public:
  Ref<Text> text;
  void show(const std::string& line) {
    if (Text* t = text.get()) t->text = line;
    // Real time, so a slowed or frozen game does not hold the note up. Showing it again while it
    // is visible starts the time afresh.
    shownAt_ = engine().time().realtimeSinceStartup();
    gameObject().setActive(true);
  }

 protected:
  void frameStep() override {
    if (engine().time().realtimeSinceStartup() - shownAt_ >= kNoteSeconds)
      gameObject().setActive(false);
  }

 private:
  double shownAt_ = 0;
};

// Local time down to the second; pictures within one second share a stamp, and afterFrame tells
// them apart by a number.
std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

fs::path screenshotFolder(const std::optional<fs::path>& dataDir, const char* (*env)(const char*)) {
  std::optional<fs::path> pictures;
  if (const char* p = env("XDG_PICTURES_DIR"); p && p[0] == '/') pictures = fs::path(p);
  std::optional<fs::path> home;
  if (const char* h = env("HOME"); h && h[0] == '/') home = fs::path(h);
  // The variable wins over user-dirs.dirs, which is read only when the variable gave no absolute
  // path.
  if (!pictures && home) {
    const char* config = env("XDG_CONFIG_HOME");
    fs::path base = config && config[0] == '/' ? fs::path(config) : *home / ".config";
    pictures = picturesFromUserDirs(base / "user-dirs.dirs", *home);
  }
  std::error_code ec;
  // The pictures folder itself must exist already; only what lies below it is left for afterFrame
  // to create. The error code keeps an unreadable path from throwing.
  if (pictures && fs::is_directory(*pictures, ec)) return *pictures / "dirtline";
  if (dataDir) return *dataDir / "screenshots";
  return {};
}

std::optional<fs::path> ScreenshotKey::afterFrame(Engine& engine, Renderer& renderer) {
  if (!engine.input().keyDown(Key::F12)) return std::nullopt;
  // The lambda is needed because getenv returns char*, which does not fit the type of `env`;
  // having no captures, it converts to a plain function pointer.
  fs::path folder =
      screenshotFolder(resolveDataDir(dataDirOverride_),
                       [](const char* name) -> const char* { return std::getenv(name); });
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (folder.empty() || ec) {
    logWarning("screenshot: no folder to save it in");
    note(engine, "NO FOLDER FOR SCREENSHOTS");
    return std::nullopt;
  }
  fs::path file = folder / ("dirtline-" + timeStamp() + ".png");
  // The first picture of a second has no number, the next ones get -2, -3 and so on, so no
  // existing file is overwritten.
  for (int n = 2; fs::exists(file, ec); ++n)
    file = folder / ("dirtline-" + timeStamp() + "-" + std::to_string(n) + ".png");
  // The back buffer still holds the frame just drawn, without the note.
  if (!writePng(file.string(), renderer.readPixels())) {
    logWarning("screenshot: could not write " + file.string());
    note(engine, "SCREENSHOT FAILED");
    return std::nullopt;
  }
  log("screenshot: " + file.string());
  note(engine, "SCREENSHOT SAVED: " + file.filename().string());
  return file;
}

void ScreenshotKey::note(Engine& engine, const std::string& text) {
  ScreenNote* note = nullptr;
  // An expired note is only inactive, not destroyed, so its object can be reused.
  if (GameObject* o = engine.find("ScreenNote", true)) note = o->getComponent<ScreenNote>();
  if (!note) {
    GameObject& canvas = engine.createObject("ScreenNote");
    canvas.addComponent<RectTransform>();
    auto& c = canvas.addComponent<Canvas>();
    c.sortingOrder = 5000;  // over everything, ads too
    c.keyboardNavigation = false;
    engine.dontDestroyOnLoad(canvas);
    GameObject& strip = engine.createObject("Strip", &canvas.transform());
    auto& r = strip.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.0f};
    r.anchoredPosition = {0, 60};
    r.sizeDelta = {1100, 80};
    auto& back = strip.addComponent<Image>();
    back.color = {0.05f, 0.05f, 0.06f, 0.85f};
    // Keeps the strip from catching clicks meant for buttons under it.
    back.raycastTarget = false;
    GameObject& line = engine.createObject("Text", &strip.transform());
    auto& lr = line.addComponent<RectTransform>();
    // Anchored to all four corners with no extra size, the text fills the strip.
    lr.anchorMin = {0, 0};
    lr.anchorMax = {1, 1};
    lr.sizeDelta = {0, 0};
    auto& t = line.addComponent<Text>();
    t.fontSize = 40;
    t.bold = true;
    // Sits on the canvas, so switching its own object off hides the strip and the text with it.
    note = &canvas.addComponent<ScreenNote>();
    note->text = t;
  }
  note->show(text);
}

}  // namespace dl
