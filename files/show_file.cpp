// files/show_file.cpp: the show writer and reader join here with the show-file work. Until then
// nothing is saved and nothing is opened, and both say so.
#include "files/show_file.h"

#include "core/app.h"

namespace zul {

bool saveShow(const App&, const std::string&, std::string* err) {
    if (err) *err = "Saving shows is not available in this build";
    return false;
}

bool loadShow(App&, const std::string&, std::string* err) {
    if (err) *err = "Opening shows is not available in this build";
    return false;
}

}  // namespace zul
