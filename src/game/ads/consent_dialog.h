#pragma once
// The consent object of the run: a canvas with ConsentScript whose first child is the dialog
// (the question, Yes and No, and links to the privacy policy and the terms).
#include "engine/core/game_object.h"

namespace dl {
class Engine;
}

namespace game {

struct ServiceLinks;

void buildConsent(dl::Engine& engine, const ServiceLinks& links);

}  // namespace game
