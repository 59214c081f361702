// files/mapping_file.cpp: see mapping_file.h. Screens are written and read with the show file's
// screen form, less "enabled" and "showNames".
#include "files/mapping_file.h"

#include "core/paths.h"
#include "core/show.h"
#include "files/show_json.h"
#include "files/show_limits.h"
#include "mapping/outputs.h"

namespace zul {

static const char* const kMappingTag = "Mervok Visual Engine mapping";

bool saveMapping(const Show& show, const std::string& path, std::string* err) {
    JsonWriter w(true);
    w.beginObject();
    w.key("app").text(kMappingTag);
    w.key("screens").beginArray();
    for (const Screen& screen : show.screens) screenJ(w, screen, false);
    w.endArray();
    w.key("version").integer(1);
    w.endObject();
    return replaceFile(path, w.str(), err);
}

bool loadMapping(Outputs& outputs, const std::string& path, std::string* err) {
    std::vector<Screen> screens;
    {
        static const char* const kNotAMapping = "This is not a saved mapping";
        std::string text, why;
        Json doc;
        if (!readFile(path, &text, &why)) {
            // A file that is missing or unreadable is simply not a mapping; a folder, a device or
            // a file far too large is said as such.
            if (err) *err = why == kCouldNotOpenMessage ? kNotAMapping : why;
            return false;
        }
        if (!parseDocument(text, &doc, &why) || !doc.is_object() || readText(member(doc, "app"), "") != kMappingTag) {
            if (err) *err = why.empty() ? kNotAMapping : why;
            return false;
        }
        if (!mappingWithinLimits(doc, err)) return false;
        const Json& list = member(doc, "screens");
        if (list.is_array())
            for (const Json& s : list) screens.push_back(screenR(s, false));
    }
    outputs.replaceScreens(std::move(screens));
    return true;
}

bool isMappingFile(const std::string& path) {
    std::string text, why;
    Json doc;
    return readFile(path, &text, &why) && parseDocument(text, &doc, &why) && doc.is_object() &&
           readText(member(doc, "app"), "") == kMappingTag;
}

}  // namespace zul
