// core/dialogs.cpp: GTK 3 file choosers and message dialogs, run modally from the main thread.
// GTK starts on first use; without a display the dialogs answer "cancelled" and the error box
// only prints.
#include "core/dialogs.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <sstream>

#include "core/paths.h"

namespace zul {

// Calls gtk_init_check once, on the first dialog, and keeps the result, so without a display every
// later call answers false at once and no dialog ever opens.
static bool gtkReady() {
    static const bool ready = gtk_init_check(nullptr, nullptr);
    return ready;
}

// Lets GTK finish closing a dialog before control returns to the editor's loop.
static void settleGtk() {
    while (gtk_events_pending()) gtk_main_iteration();
}

// "*.png" -> "*.[pP][nN][gG]": GTK patterns are case-sensitive, file names on disk are not
// predictable.
static std::string anyCase(const std::string& pattern) {
    std::string out;
    for (char c : pattern) {
        // Only letters are bracketed, so "*.jpg" becomes "*.[jJ][pP][gG]"; the cast to unsigned
        // char keeps isalpha and the case functions defined for bytes above 127.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            out += '[';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

// Splits the semicolon list into one GTK pattern per piece and skips empty pieces, so
// "*.jpg;;*.png" adds two patterns.
static GtkFileFilter* makeFilter(const std::string& label, const std::string& patterns) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, label.c_str());
    std::stringstream list(patterns);
    std::string one;
    while (std::getline(list, one, ';'))
        if (!one.empty()) gtk_file_filter_add_pattern(filter, anyCase(one).c_str());
    return filter;
}

// Runs the chooser modally and releases it whatever the answer; anything but Accept, or an accept
// that yields no local file name, gives an empty path.
static std::string runChooser(GtkFileChooserNative* chooser) {
    std::string path;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        if (char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))) {
            path = name;
            g_free(name);
        }
    }
    g_object_unref(chooser);
    settleGtk();
    return path;
}

static std::string nativeOpen(GLFWwindow*, const std::vector<FileFilter>& filters) {
    if (!gtkReady()) return {};
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new("Open", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    for (const FileFilter& f : filters)
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), makeFilter(f.label, f.pattern));
    std::string path = runChooser(chooser);
    // A chosen path for which fileExists is false is answered as if the dialog were cancelled.
    return fileExists(path) ? path : std::string();
}

// A second confirmation that nativeSave asks only after the extension was completed; it names the
// file by its stem and returns true only for Yes.
static bool askOverwrite(const std::string& path) {
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                            GTK_BUTTONS_YES_NO, "%s already exists. Replace it?",
                                            fileStem(path).c_str());
    gtk_window_set_title(GTK_WINDOW(box), "Mervok Visual Engine");
    bool yes = gtk_dialog_run(GTK_DIALOG(box)) == GTK_RESPONSE_YES;
    gtk_widget_destroy(box);
    settleGtk();
    return yes;
}

static std::string nativeSave(GLFWwindow*, const std::string& suggestedName, const std::string& label,
                              const std::string& extension) {
    if (!gtkReady()) return {};
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new("Save", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    // The chooser itself confirms replacing a file only for the name exactly as typed.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    // The suggested name is cut to its first 4000 bytes before the chooser sees it.
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), suggestedName.substr(0, 4000).c_str());
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), makeFilter(label, "*." + extension));
    std::string chosen = runChooser(chooser);
    if (chosen.empty()) return {};
    std::string path = withExtension(chosen, extension);
    // The chooser confirmed only the name as typed; a completed name may hit another file.
    if (path != chosen && fileExists(path) && !askOverwrite(path)) return {};
    return path;
}

static std::string nativeFolder(GLFWwindow*, const std::string& title) {
    if (!gtkReady()) return {};
    // No filter and no existence check here: the folder path from the chooser is returned as
    // given, or empty on cancel.
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Choose", "_Cancel");
    return runChooser(chooser);
}

static void nativeErrorBox(const std::string& text) {
    if (!gtkReady()) return;
    // The text goes through "%s", so percent signs in it are shown literally.
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                            GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), "Mervok Visual Engine");
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    settleGtk();
}

// The GTK forms are the default; answerDialogsFromQueue replaces all four pointers at once.
OpenDialogFn gOpenDialog = nativeOpen;
SaveDialogFn gSaveDialog = nativeSave;
FolderDialogFn gFolderDialog = nativeFolder;
ErrorBoxFn gErrorBox = nativeErrorBox;

// Answers for tool runs, taken from the front in the order the dialogs are called; nullopt stands
// for a cancelled dialog.
static std::deque<std::optional<std::string>> gAnswers;
static int gUnexpected = 0;

// With "a" and then nullopt queued, the first dialog gets "a", the second gets an empty path, and
// a third finds the queue empty, gets an empty path too and raises gUnexpected to 1.
static std::string nextAnswer() {
    if (gAnswers.empty()) {
        ++gUnexpected;
        return {};
    }
    std::optional<std::string> answer = std::move(gAnswers.front());
    gAnswers.pop_front();
    return answer.value_or(std::string());
}

// The queued forms ignore the window, filters, names and title: only the order of the calls
// decides which answer each dialog takes.
static std::string queuedOpen(GLFWwindow*, const std::vector<FileFilter>&) { return nextAnswer(); }

static std::string queuedSave(GLFWwindow*, const std::string&, const std::string&, const std::string&) {
    return nextAnswer();
}

static std::string queuedFolder(GLFWwindow*, const std::string&) { return nextAnswer(); }

static void noBox(const std::string&) {}

// The queue is kept apart from the pointers, so answers may be queued before or after this switch.
void answerDialogsFromQueue() {
    gOpenDialog = queuedOpen;
    gSaveDialog = queuedSave;
    gFolderDialog = queuedFolder;
    gErrorBox = noBox;
}

void queueDialogAnswer(std::optional<std::string> path) { gAnswers.push_back(std::move(path)); }

// Reads the count and resets it to zero, so each unanswered dialog is reported by one call only.
int takeUnexpectedDialogs() {
    const int n = gUnexpected;
    gUnexpected = 0;
    return n;
}

std::string openFileDialog(GLFWwindow* owner, const std::vector<FileFilter>& filters) {
    return gOpenDialog(owner, filters);
}

std::string saveFileDialog(GLFWwindow* owner, const std::string& suggestedName,
                           const std::string& filterLabel, const std::string& extension) {
    return gSaveDialog(owner, suggestedName, filterLabel, extension);
}

std::string folderDialog(GLFWwindow* owner, const std::string& title) { return gFolderDialog(owner, title); }

// Printing and flushing come first, so the text reaches standard error even when the box blocks or
// is never shown.
void errorBox(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    gErrorBox(text);
}

// {"Photos", "*.png"} gives "Photos\0*.png\0\0": the extra zero after the last pair ends the list,
// and an empty filter list gives one single zero.
std::u16string filterString(const std::vector<FileFilter>& filters) {
    std::u16string out;
    for (const FileFilter& f : filters) {
        out += widen(f.label);
        out += u'\0';
        out += widen(f.pattern);
        out += u'\0';
    }
    out += u'\0';
    return out;
}

// Lowercases byte by byte, so withExtension compares names and extensions without regard to letter
// case.
static std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string withExtension(const std::string& name, const std::string& extension) {
    std::string dotted(1, '.');
    dotted += extension;  // as given, for appending
    const std::string want = lower(dotted), have = lower(name);
    // Only the last path component may hold the matched part of the extension; base is the index
    // where that component starts.
    const size_t slash = name.find_last_of('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    // The longest end of the name that already begins the extension in whole pieces
    // ("Show.zul" ends with ".zul" of ".zul.json"); the rest is appended.
    for (size_t n = std::min(want.size(), have.size()); n > 0; --n) {
        // A match must stop at a dot of the extension or cover all of it: for ".zul.json" only n =
        // 4 (".zul") or n = 9 qualify, so "Show.zu" matches nothing and becomes
        // "Show.zu.zul.json".
        const bool wholePieces = n == want.size() || want[n] == '.';
        // n never exceeds the name's size, so the subtraction cannot wrap; the match must leave at
        // least one character of the file name, so "/dir/.zul" (base 5) becomes
        // "/dir/.zul.zul.json", while "Show.ZUL.JSON" matches at n = 9 and comes back unchanged.
        if (wholePieces && name.size() - n > base && have.compare(have.size() - n, n, want, 0, n) == 0)
            return name + dotted.substr(n);
    }
    return name + dotted;
}

}  // namespace zul
