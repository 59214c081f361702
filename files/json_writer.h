// files/json_writer.h: writes JSON text straight from the show data, byte for byte what
// nlohmann::json::dump(1, ' ', false, replace) (or dump() in compact form) would give for the same
// document, without building the document first: a large show is written in a fraction of the
// time and memory. Members must be given in ascending byte order of their keys, the order the
// library keeps; gKeyOrderFault checks it. Main thread; one writer per text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zul {

// Called for a member whose key is not above the previous key of the same object in byte order
// (misplaced or repeated), which would change the file form and the history's comparisons. Null
// skips the check: the default when NDEBUG is defined; debug builds report on standard error and
// abort; the tests fail the running test.
using KeyOrderFault = void (*)(std::string_view previous, std::string_view key);
extern KeyOrderFault gKeyOrderFault;

class JsonWriter {
public:
    // pretty: one space of indentation per level and one member or element per line;
    // otherwise no whitespace at all.
    explicit JsonWriter(bool pretty) : pretty_(pretty) {}

    void beginObject() { open('{', false); }
    void endObject() { close('}'); }
    void beginArray() { open('[', true); }
    void endArray() { close(']'); }
    // Starts the next member of the current object; its value follows.
    JsonWriter& key(std::string_view name);

    // Text is written as UTF-8; bytes that are not valid UTF-8 become U+FFFD.
    void text(std::string_view s);
    void flag(bool b);
    void integer(long long i);
    // The library's shortest round-trip form of a double (120.0 is 120.0, 1e20 is 1e+20); NaN
    // and infinities are written as null.
    void number(double d);
    // The fewest digits that read back to the same float, in the library's form: 0.35f is 0.35
    // (not its widened double 0.3499999940395355), 120.0f is 120.0. What the user set is what the
    // file says, and a file read and written again keeps its text.
    void number(float f);
    void numbers(const float* values, size_t count);

    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    struct Frame {
        bool array;
        bool empty;
        std::string lastKey;  // kept only while gKeyOrderFault is set
    };
    void open(char bracket, bool array);
    void close(char bracket);
    void nextElement();  // separator and indentation before a member or an array element
    void beforeValue();
    void indent(size_t depth);
    void quoted(std::string_view s);

    bool pretty_;
    std::string out_;
    std::vector<Frame> frames_;
};

}  // namespace zul
