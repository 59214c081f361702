// files/media_collect.cpp: "Save with media": copies of every file a show uses into a new folder's
// "media/", a slice of bytes at a time so the caller can show progress and stop. The show file
// itself is the caller's, written after the last copy. Main thread.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "core/paths.h"
#include "files/media_links.h"

namespace zul {

static constexpr size_t kChunk = size_t{1} << 20;

static std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file name that is safe on any disk the folder may travel on: no control characters, no
// characters that FAT or NTFS refuse.
static std::string safeName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || std::string("\\:*?\"<>|").find(c) != std::string::npos)
            c = '_';
    return out.empty() ? "media" : out;
}

// "name.ext", then "name-2.ext", "name-3.ext", ...; distinct ignoring letter case, so the folder
// also survives a copy onto a disk that ignores case.
static std::string distinctName(const std::string& name, std::set<std::string>& taken) {
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    std::string candidate = name;
    for (int n = 2; taken.count(lower(candidate)); ++n) candidate = stem + "-" + std::to_string(n) + ext;
    taken.insert(lower(candidate));
    return candidate;
}

static bool emptyOrMissingFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return true;
    return std::filesystem::is_directory(folder, ec) && std::filesystem::is_empty(folder, ec);
}

bool planCollect(const std::vector<MediaUse>& uses, const std::string& showFile, CollectJob* job,
                 std::string* err) {
    CollectJob plan;
    plan.folder = folderOf(showFile);
    plan.showFile = showFile;
    if (plan.folder.empty() || fileNameOf(showFile).empty()) {
        *err = "Choose a name for the show";
        return false;
    }
    if (!emptyOrMissingFolder(plan.folder)) {
        *err = "The folder " + printablePath(fileNameOf(plan.folder.substr(0, plan.folder.size() - 1))) +
               " already holds files: choose a new name";
        return false;
    }
    std::map<std::string, std::string> copyOf;  // the real path of a source file -> its copy
    std::set<std::string> taken;
    for (const MediaUse& use : uses) {
        if (use.path.empty()) continue;  // nothing to copy; the clip stays without a file
        const std::string name = printablePath(fileNameOf(use.path));
        if (!fileExists(use.path)) {
            *err = use.place + ": " + name + " is missing. Find it first (Show menu, Missing media).";
            return false;
        }
        if (access(use.path.c_str(), R_OK) != 0) {
            *err = "Could not read " + name;
            return false;
        }
        std::error_code ec;
        const std::string real = std::filesystem::canonical(use.path, ec).string();
        auto it = copyOf.find(real);
        if (it == copyOf.end()) {
            CollectCopy copy;
            copy.from = use.path;
            copy.to = plan.folder + "media/" + distinctName(safeName(fileNameOf(use.path)), taken);
            copy.bytes = fileSizeOf(use.path);
            plan.totalBytes += copy.bytes;
            it = copyOf.emplace(real, copy.to).first;
            plan.copies.push_back(std::move(copy));
        }
        plan.uses.push_back(use);
        plan.newPaths.push_back(it->second);
    }
    if (!makeFolders(plan.folder + "media")) {
        *err = "Could not create the folder " + printablePath(plan.folder);
        return false;
    }
    *job = std::move(plan);
    return true;
}

static void closeFiles(CollectJob& job) {
    if (job.in >= 0) close(job.in);
    if (job.out >= 0) close(job.out);
    job.in = job.out = -1;
}

// Ends a failed job: the file cut short is removed, the finished copies stay.
static CollectState fail(CollectJob& job, std::string* err, const std::string& text) {
    closeFiles(job);
    if (job.next < job.copies.size() && !job.made.empty() && job.made.back() == job.copies[job.next].to) {
        unlink(job.made.back().c_str());
        job.made.pop_back();
    }
    *err = text;
    return CollectState::Failed;
}

CollectState collectStep(CollectJob& job, int64_t budgetBytes, std::string* err) {
    std::vector<char> buffer(kChunk);
    int64_t spent = 0;
    while (job.next < job.copies.size() && spent < budgetBytes) {
        const CollectCopy& copy = job.copies[job.next];
        const std::string name = printablePath(fileNameOf(copy.from));
        if (job.in < 0) {
            job.in = open(copy.from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (job.in < 0) return fail(job, err, "Could not read " + name);
            job.out = open(copy.to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (job.out < 0) {
                const bool full = errno == ENOSPC || errno == EDQUOT;
                return fail(job, err, full ? "The disk is full: " + name + " was not copied" : "Could not write " + name);
            }
            job.made.push_back(copy.to);
        }
        const ssize_t got = read(job.in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(job, err, "Could not read " + name);
        }
        if (got == 0) {
            const bool flushed = fsync(job.out) == 0;
            const bool closed = close(job.out) == 0;
            job.out = -1;
            if (!flushed || !closed) {
                const bool full = errno == ENOSPC || errno == EDQUOT;
                return fail(job, err, full ? "The disk is full: " + name + " was not copied" : "Could not write " + name);
            }
            close(job.in);
            job.in = -1;
            ++job.next;
            continue;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(job.out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                const bool full = put == 0 || errno == ENOSPC || errno == EDQUOT;
                return fail(job, err, full ? "The disk is full: " + name + " was not copied" : "Could not write " + name);
            }
            done += put;
        }
        job.copiedBytes += got;
        spent += got;
    }
    return job.next < job.copies.size() ? CollectState::Running : CollectState::Done;
}

void cancelCollect(CollectJob& job) {
    closeFiles(job);
    for (const std::string& path : job.made) unlink(path.c_str());
    job.made.clear();
    if (!job.folder.empty()) {
        rmdir((job.folder + "media").c_str());  // only when left empty
        rmdir(job.folder.c_str());
    }
}

}  // namespace zul
