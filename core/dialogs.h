// core/dialogs.h: native open and save dialogs and the modal error box. Main thread only.
// Each sits behind a function pointer that tests and the developer tools can answer instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct GLFWwindow;

namespace zul {

struct FileFilter {
    std::string label;    // "Photos"
    std::string pattern;  // "*.jpg;*.jpeg;*.png"
};

// The chosen full path, empty when cancelled. Patterns match in any letter case.
std::string openFileDialog(GLFWwindow* owner, const std::vector<FileFilter>& filters);
// Asks before overwriting; `extension` (without the dot) is added when the user types none.
std::string saveFileDialog(GLFWwindow* owner, const std::string& suggestedName,
                           const std::string& filterLabel, const std::string& extension);
// The chosen folder's full path, empty when cancelled.
std::string folderDialog(GLFWwindow* owner, const std::string& title);
// Shows a modal error box titled "Mervok Visual Engine" (when a display is there) and always
// prints the text on standard error.
void errorBox(const std::string& text);

// The dialog filter in its portable form: each label, a zero, its pattern, a zero; a final zero.
std::u16string filterString(const std::vector<FileFilter>& filters);
// `name` with ".<extension>" completed: "Show.zul" + "zul.json" -> "Show.zul.json",
// "Show" -> "Show.zul.json", "Show.ZUL.JSON" unchanged.
std::string withExtension(const std::string& name, const std::string& extension);

using OpenDialogFn = std::string (*)(GLFWwindow*, const std::vector<FileFilter>&);
using SaveDialogFn = std::string (*)(GLFWwindow*, const std::string&, const std::string&,
                                     const std::string&);
using FolderDialogFn = std::string (*)(GLFWwindow*, const std::string&);
using ErrorBoxFn = void (*)(const std::string&);
extern OpenDialogFn gOpenDialog;  // the native dialogs and box by default
extern SaveDialogFn gSaveDialog;
extern FolderDialogFn gFolderDialog;
extern ErrorBoxFn gErrorBox;

// Tool runs: no dialog or box ever opens. Each file or folder dialog takes the next queued answer (nullopt:
// cancelled); one that finds the queue empty is cancelled and counted as unexpected. Error boxes
// only print.
void answerDialogsFromQueue();
void queueDialogAnswer(std::optional<std::string> path);
// The dialogs that found no answer since the last call.
int takeUnexpectedDialogs();

}  // namespace zul
