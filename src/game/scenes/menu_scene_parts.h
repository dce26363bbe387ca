#pragma once
// The pieces the menu scene is built from, one builder per group of panels. Every builder
// fills in the fields of the controllers it wires.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/ads/banner_layout.h"
#include "game/frontend/gorilla_selection.h"
#include "game/frontend/menus_script_handler.h"
#include "game/frontend/vehicle_selection_handler.h"
#include "game/garage/garage.h"
#include "game/level/level_folder.h"
#include "game/ui/ui_kit.h"

namespace dl {
class Engine;
}

namespace game::menu {

struct Build {
  dl::Engine& engine;
  ui::Kit kit;
  const Garage& garage;
  dl::GameObject& canvas;
  Menus_Script_Handler& msh;
  dl::Ref<Menus_Script_Handler> ref;  // what the controls call through
  std::string progressNote;           // shown on the main menu when not empty
  const std::vector<PlayerLevelEntry>* playerLevels = nullptr;  // listed after the shipped ones

  // A control calling `action` on the menu's controller while it lives.
  std::function<void()> call(void (Menus_Script_Handler::*action)()) const {
    dl::Ref<Menus_Script_Handler> r = ref;
    return [r, action] {
      if (r) (r.get()->*action)();
    };
  }
};

// Palette and shapes shared by the menu's panels.
inline constexpr dl::Color kBackdrop{0.09f, 0.1f, 0.13f, 1};
inline constexpr dl::Color kCard{0.16f, 0.18f, 0.22f, 1};
inline constexpr dl::Color kBar{0.05f, 0.06f, 0.08f, 0.85f};
// The menus show a full-width banner along the top edge: each screen's header band reaches up
// under it, and the header's title, buttons and coin bar sit below it.
inline constexpr float kBannerRoom = kSmartBannerHeight;
inline constexpr float kHeaderHeight = 150.0f + kBannerRoom;

// A panel's face shaded from `top` to `bottom`.
void shade(dl::GameObject& panel, const dl::Color& top, const dl::Color& bottom);
// A full-screen opaque backdrop with a dark header band on an orange edge, and a title.
void backdrop(Build& b, dl::GameObject& panel, const std::string& title);
// A dimmed full-screen blocker with a centred dialog box; returns the box.
dl::GameObject& modal(Build& b, dl::GameObject& parent, const std::string& name, dl::Vec2 size,
                      const std::string& title);
// A coin bar (caption and figure) at the top right of `parent`; returns the figure.
dl::Text& coinBar(Build& b, dl::GameObject& parent, const std::string& name);
dl::Slider& slider(Build& b, dl::GameObject& parent, const std::string& name,
                   const std::string& caption, dl::Vec2 position);

// Narrows a kit button's label to the room right of `inset` (of the button's `width`), smaller
// if it no longer fits there.
void insetLabel(dl::GameObject& button, float width, float inset);
// Puts `icon` at the left end of a kit button of `size` and narrows its label to the rest.
void withIcon(Build& b, dl::GameObject& button, dl::Vec2 size, const dl::TexturePtr& icon);

void buildMainMenu(Build& b);
void buildLevelScreens(Build& b);
// The player's own levels of `mode` (and the bad files) at the foot of a level list.
void playerLevelRow(Build& b, dl::GameObject& list, int mode);
void buildDialogs(Build& b);
void buildBikeScreen(Build& b, dl::GameObject& showroom, dl::GameObject& riderShowroom);

}  // namespace game::menu
