// engine/image_file.h: pictures read from disk into textures, and picture clips read on a thread
// of their own so that the editor never waits long on a large or slow picture file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/model.h"

namespace zul {

struct Picture;
struct PictureJob;

// Reads a picture file (PNG, JPEG, BMP, GIF, TGA, PSD) into a smooth, mipmapped RGBA texture,
// rows top first, within the limits of readPicture (core/picture_read.h). A picture larger than the
// driver's largest texture is scaled down to fit. 0 with a sentence in *err on failure.
GLname loadImage(const std::string& path, int* w, int* h, std::string* err);
// The texture of a picture that was read (as loadImage makes it). Main thread.
GLname uploadPicture(const Picture& pic);

// Starts reading a picture file on a thread of its own (readPicture, scaled to the largest texture)
// and waits up to `wait` seconds for it; a file that reads quickly (pictureReadsQuickly) is read
// at once. Main thread, a context current.
std::shared_ptr<PictureJob> startPictureRead(const std::string& path, double wait);
// False while the picture is still being read. Then true with its texture (as loadImage makes it)
// and size, or 0 with a sentence in *err; the job keeps nothing of it after that. Main thread.
bool takePictureRead(PictureJob& job, GLname* tex, int* w, int* h, std::string* err);

// Starts reading the picture of clip.path on a thread and waits up to `wait` seconds. Read by
// then: the clip gets its texture (true) or its error (false). Not yet: the clip gets a shared
// texture of name 0 that finishPictureClips fills in later (or replaces by the error), and true.
// Main thread, a context current.
bool startPictureClip(Clip& clip, double wait);
// Once a frame: every picture clip whose file has been read since gets its texture or its error.
void finishPictureClips(std::vector<Layer>& layers);
// True while the clip's picture is still being read.
bool pictureLoading(const Clip& clip);

}  // namespace zul
