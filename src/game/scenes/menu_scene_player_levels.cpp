// The player's own levels on a level list: a heading under the shipped cards and a row of small
// cards, one per sound file of the list's mode (always open, no stars), and every bad file with
// its first problem in place of a card, so that a level author sees why a level is missing.
#include <algorithm>
#include <string>

#include "game/frontend/menu_pictures.h"
#include "game/scenes/menu_scene_parts.h"

namespace game::menu {
namespace {

using ui::Anchor;
using ui::Palette;

constexpr int kShownPerRow = 5;  // cards in the row; more are counted on the heading
constexpr float kRowY = -285;    // canvas units from the middle, under the shipped cards
constexpr dl::Vec2 kCardSize{300, 96};
constexpr float kCardGap = 20;
constexpr dl::Vec2 kPictureSize{148, 83};  // 16:9

// The colour a stretch of ground of that look shows from afar.
dl::Color landColour(const std::string& look) {
  if (look == "grass") return {0.3f, 0.5f, 0.2f, 1};
  if (look == "sand") return {0.82f, 0.7f, 0.45f, 1};
  if (look == "asphalt") return {0.28f, 0.28f, 0.3f, 1};
  if (look == "concrete") return {0.55f, 0.54f, 0.52f, 1};
  if (look == "wood") return {0.55f, 0.38f, 0.2f, 1};
  if (look == "metal") return {0.5f, 0.52f, 0.56f, 1};
  return {0.5f, 0.36f, 0.22f, 1};  // dirt
}

// The card's picture: the build drew none of a player's level, so its theme stands in, drawn in
// the level's own sky and ground colours.
void themeCorner(Build& b, dl::GameObject& card, const PlayerLevelEntry& entry) {
  const dl::Color land = landColour(entry.groundLook);
  const dl::Color track{land.r * 0.75f, land.g * 0.7f, land.b * 0.65f, 1};
  dl::GameObject& picture =
      b.kit.panel(card, "Picture", Anchor::Left, {6, 0}, kPictureSize, Palette::text);
  picture.getComponent<dl::Image>()->sprite = themePicture(entry.sky, entry.horizon, land, track);
  picture.getComponent<dl::Image>()->raycastTarget = false;
  insetLabel(card, kCardSize.x, kPictureSize.x + 14);
}

}  // namespace

void playerLevelRow(Build& b, dl::GameObject& list, int mode) {
  if (!b.playerLevels) return;
  std::vector<const PlayerLevelEntry*> shown;
  for (const PlayerLevelEntry& entry : *b.playerLevels)
    if (entry.mode == mode || !entry.error.empty()) shown.push_back(&entry);
  if (shown.empty()) return;

  dl::GameObject& row = b.kit.rect(list, "YourLevels", Anchor::Center, {0, kRowY}, {1600, 180});
  const int count = static_cast<int>(shown.size());
  const int cards = std::min(count, kShownPerRow);
  std::string heading = "YOUR LEVELS";
  if (count > cards) heading += "  (" + std::to_string(count - cards) + " MORE IN THE FOLDER)";
  b.kit.label(row, "Heading", heading, Anchor::Top, {0, 0}, {1200, 50}, 36, Palette::gold, true);
  const float step = kCardSize.x + kCardGap;
  for (int k = 0; k < cards; ++k) {
    const PlayerLevelEntry& entry = *shown[static_cast<size_t>(k)];
    const dl::Vec2 at{(static_cast<float>(k) - static_cast<float>(cards - 1) * 0.5f) * step, -30};
    const std::string name = "Level" + std::to_string(k);
    if (!entry.error.empty()) {
      // A bad file is not a card: nothing to press, only what is wrong with it.
      dl::GameObject& bad =
          b.kit.panel(row, name, Anchor::Center, at, kCardSize, {0.35f, 0.1f, 0.1f, 0.9f});
      b.kit.label(bad, "Error", entry.error, Anchor::Stretch, {0, 0}, {0, 0}, 20, Palette::text);
      continue;
    }
    const int number = entry.number;
    dl::Ref<Menus_Script_Handler> r = b.ref;
    dl::GameObject& card =
        b.kit.button(row, name, entry.name, Anchor::Center, at, kCardSize, kCard, [r, number] {
          if (r) r->PlayLevel(number);
        });
    themeCorner(b, card, entry);
  }
}

}  // namespace game::menu
