// core/dev_shots_effects.cpp: the effect contact sheet; joins with the effect library.
#include "core/dev_shots.h"

#include <nlohmann/json.hpp>

namespace zul {

bool writeEffectShots(App&, const std::string&, nlohmann::json&, std::string*) { return true; }

}  // namespace zul
