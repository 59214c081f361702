// core/dev_shots_generators.cpp: the generator contact sheet; joins with the generator library.
#include "core/dev_shots.h"

#include <nlohmann/json.hpp>

namespace zul {

bool writeGeneratorShots(App&, const std::string&, nlohmann::json&, std::string*) { return true; }

}  // namespace zul
