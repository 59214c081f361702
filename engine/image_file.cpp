// engine/image_file.cpp: see image_file.h. Main thread, a context current; the picture clips'
// reading threads only run readPicture and hand the result over through their job.
#include "engine/image_file.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "core/picture_read.h"
#include "engine/gl.h"
#include "engine/gl_objects.h"

namespace zul {

static int largestTexture() {
    GLint maxSize = 0;
    if (gGlAlive) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return maxSize;
}

GLname uploadPicture(const Picture& pic) {
    GLname tex = makeTexture(pic.width, pic.height, pic.rgba.data(), true);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return tex;
}

GLname loadImage(const std::string& path, int* w, int* h, std::string* err) {
    Picture pic;
    if (!readPicture(path, largestTexture(), &pic, err)) return 0;
    if (w) *w = pic.width;
    if (h) *h = pic.height;
    return uploadPicture(pic);
}

// One picture being read. The reading thread writes the result and `done` under the lock, once;
// after that only the main thread touches it.
struct PictureJob {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false, ok = false;
    Picture pic;
    std::string error;
};

std::shared_ptr<PictureJob> startPictureRead(const std::string& path, double wait) {
    auto job = std::make_shared<PictureJob>();
    if (pictureReadsQuickly(path)) {  // no thread: the picture is there at once, on any machine
        job->ok = readPicture(path, largestTexture(), &job->pic, &job->error);
        job->done = true;
        return job;
    }
    // Detached: a picture cannot be interrupted while it decodes, and its size is bounded; the
    // job outlives whichever of the thread and its reader ends last.
    std::thread([job, path, maxSide = largestTexture()] {
        Picture pic;
        std::string error;
        const bool ok = readPicture(path, maxSide, &pic, &error);
        {
            std::lock_guard lk(job->lock);
            job->ok = ok;
            job->pic = std::move(pic);
            job->error = std::move(error);
            job->done = true;
        }
        job->finished.notify_all();
    }).detach();
    std::unique_lock lk(job->lock);
    job->finished.wait_for(lk, std::chrono::duration<double>(std::max(wait, 0.0)), [&] { return job->done; });
    return job;
}

bool takePictureRead(PictureJob& job, GLname* tex, int* w, int* h, std::string* err) {
    {
        std::lock_guard lk(job.lock);
        if (!job.done) return false;
    }
    *tex = job.ok ? uploadPicture(job.pic) : 0;
    if (w) *w = job.pic.width;
    if (h) *h = job.pic.height;
    if (err) *err = job.error;
    job.pic = Picture{};  // the texture holds it now
    return true;
}

namespace {

// Pictures still being read, or read and not yet handed to every clip that shares them. Main thread.
struct Pending {
    std::weak_ptr<TextureRef> image;
    std::shared_ptr<PictureJob> job;
};
std::vector<Pending> gPending;

// Gives the clip the job's texture or its error (kept by a failed job for every clip sharing
// the picture). False while still reading.
bool finish(Clip& clip, PictureJob& job) {
    if (!clip.image->id) {
        GLname tex = 0;
        int w = 0, h = 0;
        std::string error;
        if (!takePictureRead(job, &tex, &w, &h, &error)) return false;
        if (!tex) {
            clip.error = error;
            clip.image.reset();
            return true;
        }
        clip.image->id = tex;
        clip.image->w = w;
        clip.image->h = h;
    }
    clip.imageWidth = clip.image->w;
    clip.imageHeight = clip.image->h;
    return true;
}

}  // namespace

bool startPictureClip(Clip& clip, double wait) {
    std::shared_ptr<PictureJob> job = startPictureRead(clip.path, wait);
    clip.image = shareTexture(0, 0, 0);
    if (finish(clip, *job)) return clip.error.empty();
    gPending.push_back({clip.image, job});
    return true;
}

void finishPictureClips(std::vector<Layer>& layers) {
    if (gPending.empty()) return;
    for (Layer& layer : layers)
        for (Clip& clip : layer.clips) {
            if (clip.kind != KindImage || !clip.image || clip.imageWidth > 0) continue;
            if (clip.image->id) {  // a copy of a clip that got its texture already
                clip.imageWidth = clip.image->w;
                clip.imageHeight = clip.image->h;
                continue;
            }
            for (Pending& p : gPending)
                if (p.image.lock() == clip.image) {
                    finish(clip, *p.job);
                    break;
                }
        }
    // A failed picture stays listed until every clip sharing it has taken its error.
    std::erase_if(gPending, [](const Pending& p) {
        const SharedTexture image = p.image.lock();
        return !image || image->id;
    });
}

bool pictureLoading(const Clip& clip) {
    return clip.kind == KindImage && clip.image && !clip.image->id && clip.error.empty();
}

}  // namespace zul
