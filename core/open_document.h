// core/open_document.h: opening a document or web page with the desktop's default program.
#pragma once

#include <string>

namespace zul {

// Starts the desktop's opener with the path or address as its one argument (never through a shell,
// so no character of it is interpreted); does not wait. False with a sentence when it cannot start.
bool openDocument(const std::string& pathOrUrl, std::string* err);

}  // namespace zul
