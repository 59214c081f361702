// files/mapper_import.cpp: the conversion joins here with the mapper-import work; until then it
// refuses every file and says so.
#include "files/mapper_import.h"

#include "core/app.h"

namespace zul {

bool importMapperShow(App&, const std::string&, std::string* err) {
    if (err) *err = "Importing Mervok Mapper shows is not available in this build";
    return false;
}

}  // namespace zul
