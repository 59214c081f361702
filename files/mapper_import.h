// files/mapper_import.h: shows of the sibling mapper, opened as layers and slices.
#pragma once

#include <string>

namespace zul {
struct App;

// Replaces the show with the converted mapper show; false with a sentence on failure.
bool importMapperShow(App& app, const std::string& path, std::string* err);

}  // namespace zul
