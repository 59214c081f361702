// files/json_writer.cpp: see json_writer.h. Numbers and any text that needs escaping go through
// the JSON library's own routines, so the output cannot drift from its dump().
#include "files/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace zul {

#ifdef NDEBUG
KeyOrderFault gKeyOrderFault = nullptr;
#else
static void abortOnMisplacedKey(std::string_view previous, std::string_view key) {
    std::fprintf(stderr, "JSON key \"%.*s\" written after \"%.*s\"\n", static_cast<int>(key.size()), key.data(),
                 static_cast<int>(previous.size()), previous.data());
    std::abort();
}
KeyOrderFault gKeyOrderFault = abortOnMisplacedKey;
#endif

void JsonWriter::indent(size_t depth) {
    if (pretty_) out_.append(depth, ' ');
}

void JsonWriter::nextElement() {
    if (frames_.empty()) return;
    Frame& f = frames_.back();
    if (pretty_) {
        out_ += f.empty ? "\n" : ",\n";
        indent(frames_.size());
    } else if (!f.empty) {
        out_ += ',';
    }
    f.empty = false;
}

// A value inside an array is an element of its own; inside an object key() placed it already.
void JsonWriter::beforeValue() {
    if (!frames_.empty() && frames_.back().array) nextElement();
}

void JsonWriter::open(char bracket, bool array) {
    beforeValue();
    out_ += bracket;
    frames_.push_back({array, true, {}});
}

void JsonWriter::close(char bracket) {
    const bool empty = frames_.back().empty;
    frames_.pop_back();
    if (!empty && pretty_) {
        out_ += '\n';
        indent(frames_.size());
    }
    out_ += bracket;
}

void JsonWriter::quoted(std::string_view s) {
    // Plain printable ASCII is copied; everything else (escapes, UTF-8, invalid bytes) is left to
    // the library's escaping with its replacement of invalid UTF-8.
    const bool plain =
        std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (plain) {
        out_ += '"';
        out_ += s;
        out_ += '"';
        return;
    }
    out_ += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonWriter& JsonWriter::key(std::string_view name) {
    if (gKeyOrderFault && !frames_.empty()) {
        Frame& f = frames_.back();
        if (!f.empty && name <= f.lastKey) gKeyOrderFault(f.lastKey, name);
        f.lastKey = name;
    }
    nextElement();
    quoted(name);
    out_ += pretty_ ? ": " : ":";
    return *this;
}

void JsonWriter::text(std::string_view s) {
    beforeValue();
    quoted(s);
}

void JsonWriter::flag(bool b) {
    beforeValue();
    out_ += b ? "true" : "false";
}

void JsonWriter::integer(long long i) {
    beforeValue();
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, i).ptr);
}

void JsonWriter::number(double d) {
    beforeValue();
    if (!std::isfinite(d)) {
        out_ += "null";
        return;
    }
    char buf[64];
    out_.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, d));
}

void JsonWriter::number(float f) {
    if (!std::isfinite(f)) {
        number(static_cast<double>(f));
        return;
    }
    // The float's shortest decimal, then the double nearest to it written in the library's form:
    // that double's own shortest form is the same decimal, so the library decides only the
    // layout (a whole number keeps its ".0", large and small ones their exponent). A reader takes
    // the double and narrows it; should that ever give another float, the widened float is written.
    char digits[32];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, f);
    double d = f;
    if (r.ec != std::errc() || std::from_chars(digits, r.ptr, d).ec != std::errc() || static_cast<float>(d) != f)
        d = f;
    number(d);
}

void JsonWriter::numbers(const float* values, size_t count) {
    beginArray();
    for (size_t i = 0; i < count; ++i) number(values[i]);
    endArray();
}

}  // namespace zul
