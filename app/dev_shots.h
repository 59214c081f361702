// app/dev_shots.h: the contact sheets that `--shots DIR` writes, one function per subject.
// Each writes its pictures into `dir` and adds its counts to the report saved as DIR/shots.json.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace zul {
struct App;

bool writeGeneratorShots(App& app, const std::string& dir, nlohmann::json& report, std::string* err);
bool writeEffectShots(App& app, const std::string& dir, nlohmann::json& report, std::string* err);

}  // namespace zul
