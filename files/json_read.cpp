// files/json_read.cpp: see json_read.h.
#include "files/json_read.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace zul {

const Json& member(const Json& obj, const char* key) {
    static const Json kNull;
    if (!obj.is_object()) return kNull;
    auto it = obj.find(key);
    return it == obj.end() ? kNull : *it;
}

bool has(const Json& obj, const char* key) { return obj.is_object() && obj.contains(key); }

float readFloat(const Json& v, float def) {
    if (!v.is_number()) return def;
    const double d = v.get<double>();
    return static_cast<float>(std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

float readFloat(const Json& v, float def, float lo, float hi) { return std::clamp(readFloat(v, def), lo, hi); }

int readInt(const Json& v, int def, int lo, int hi) {
    if (v.is_number_unsigned()) {  // the parser stores every non-negative integer as unsigned
        const uint64_t u = v.get<uint64_t>();
        return hi < 0 || u > static_cast<uint64_t>(hi) ? hi : std::max(static_cast<int>(u), lo);
    }
    if (v.is_number_integer()) return static_cast<int>(std::clamp<int64_t>(v.get<int64_t>(), lo, hi));
    if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        return static_cast<int>(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)));
    }
    return def;
}

bool readBool(const Json& v, bool def) { return v.is_boolean() ? v.get<bool>() : def; }

std::string readText(const Json& v, const std::string& def) { return v.is_string() ? v.get<std::string>() : def; }

std::vector<float> readNumbers(const Json& v) {
    std::vector<float> out;
    if (!v.is_array()) return out;
    out.reserve(v.size());
    for (const Json& e : v) {
        if (!e.is_number()) break;
        out.push_back(readFloat(e, 0));
    }
    return out;
}

bool isNumbers(const Json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    return std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
}

}  // namespace zul
