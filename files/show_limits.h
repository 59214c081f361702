// files/show_limits.h: the largest shows, mappings and Mervok Mapper shows this program opens. A
// document beyond them is refused as a whole before any of it is read, so a small file can never
// make the reader take gigabytes; every limit is far above what the editor makes. Main thread.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace zul {

inline constexpr int kMaxLayers = 256;
inline constexpr int kMaxClipsPerLayer = 256;  // the deck has at most 64 columns
inline constexpr int kMaxColumnNames = 256;
inline constexpr int kMaxEffectsPerChain = 64;
inline constexpr int kMaxEffects = 16384;  // in all the chains of a show together
inline constexpr int kMaxScreens = 64;
inline constexpr int kMaxSlicesPerScreen = 256;
inline constexpr int kMaxMidiLinks = 16384;
inline constexpr int kMaxMidiDevices = 256;
inline constexpr int kMaxSurfaces = 256;  // of a Mervok Mapper show: each may become a layer

// True when the show document keeps to the limits; otherwise false with the first count beyond
// them in *err (when given): "This show is too large: 100000 layers (at most 256)".
bool showWithinLimits(const nlohmann::json& doc, std::string* err);
// The same for a mapping document: "This mapping is too large: 100 screens (at most 64)".
bool mappingWithinLimits(const nlohmann::json& doc, std::string* err);
// The same for a Mervok Mapper show: "This show is too large: 1000 surfaces (at most 256)".
bool mapperShowWithinLimits(const nlohmann::json& doc, std::string* err);
// An array of screen objects with their "slices", as the mapping history keeps them.
bool screensWithinLimits(const nlohmann::json& screens, std::string* err);

}  // namespace zul
