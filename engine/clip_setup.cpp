// engine/clip_setup.cpp: turning clips into generator, text, picture and video clips, emptying
// them, and the fit scale of pictures. Main thread.
#include <algorithm>

#include "core/paths.h"
#include "engine/engine.h"
#include "engine/gl.h"
#include "engine/gl_objects.h"
#include "engine/generators.h"
#include "engine/image_file.h"
#include "media/video_player.h"

namespace zul {

void copyMediaOptions(Clip& to, const Clip& from) {
    to.playSpeed = from.playSpeed;
    to.fit = from.fit;
    to.loop = from.loop;
    to.in = from.in;
    to.out = from.out;
    to.beatsLen = from.beatsLen;
    to.jumpBeats = from.jumpBeats;
    to.flipX = from.flipX;
    to.flipY = from.flipY;
    to.rotate = from.rotate;
    to.crop = from.crop;
    to.volume = from.volume;
    to.mute = from.mute;
}

void Engine::clearClip(Clip& clip) {
    std::vector<FxSlot> effects = std::move(clip.effects);
    clip = Clip{};
    clip.effects = std::move(effects);
}

void Engine::setGenerator(Clip& clip, int index) {
    std::vector<FxSlot> effects = std::move(clip.effects);
    clip = Clip{};
    clip.effects = std::move(effects);
    clip.kind = KindGenerator;
    clip.generator = std::clamp(index, 0, kGeneratorCount - 1);
    clip.name = kEffects[clip.generator].name;
    const int g = clip.generator;
    if (g == 31 || g == 34 || g == 35 || g == 36) {  // lamps, sparkler and marigolds: warm flame colours
        clip.colorA = {1, 0.67f, 0.16f};
        clip.colorB = {0.92f, 0.24f, 0.12f};
    } else if (g >= kFirstChristmas) {
        clip.colorB = {0.1f, 0.6f, 0.27f};
        const bool icy = g == 62 || g == 68 || g == 70;  // snowfall, snowflakes, star
        clip.colorA = icy ? Rgb{0.78f, 0.9f, 1} : Rgb{0.9f, 0.12f, 0.16f};
    }
}

void Engine::setText(Clip& clip, const std::string& text) {
    clearClip(clip);
    clip.kind = KindText;
    clip.text = text;
    clip.name = "Text";
    clip.fit = 1;
    clip.colorA = {1, 1, 1};
    clip.generator = 2;  // "Rainbow"
}

bool Engine::setMedia(Clip& clip, const std::string& path) {
    clearClip(clip);
    clip.path = path;
    clip.name = fileStem(path);
    // The editor waits a second at most for a file to be looked into; a repeatable render waits as
    // long as it waits for frames. A slower file plays (or shows as broken) once it is known.
    const double wait = std::max(1.0, videoFrameWait);
    if (isImagePath(path)) {
        clip.kind = KindImage;
        return startPictureClip(clip, wait);
    }
    clip.kind = KindVideo;
    auto player = std::make_shared<VideoPlayer>();
    player->openWait = wait;
    GLint maxSize = 0;
    if (gGlAlive) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);  // the deck runs without a context in tests
    if (maxSize > 0) player->maxSide = maxSize;
    if (!player->open(path, &clip.error)) return false;
    clip.player = std::move(player);
    return true;
}

bool Engine::reopenMedia(Clip& clip) {
    if ((clip.kind != KindVideo && clip.kind != KindImage) || clip.path.empty()) return true;
    const Clip saved = clip;
    const bool ok = setMedia(clip, saved.path);
    clip.name = saved.name;
    clip.effects = saved.effects;
    clip.fileSize = saved.fileSize;  // the size the show kept finds the file again once it moves
    copyMediaOptions(clip, saved);
    return ok;
}

void Engine::reloadMedia() {
    for (Layer& layer : comp.layers)
        for (Clip& clip : layer.clips) {
            if ((clip.kind != KindVideo && clip.kind != KindImage) || clip.path.empty()) continue;
            reloadClip(clip);
        }
}

bool Engine::reloadClip(Clip& clip) {
    const bool ok = reopenMedia(clip);
    if (clip.player) clip.player->restart(clipStartPoint(clip));
    return ok;
}

bool Engine::clipLoading(const Clip& clip) const {
    return (clip.kind == KindVideo && clip.player && !clip.player->hasTexture() && !clip.player->broken) ||
           pictureLoading(clip);
}

std::array<float, 2> Engine::mediaScale(const Clip& clip, float sourceW, float sourceH, float targetW,
                                        float targetH) {
    const float ma = sourceW / std::max(sourceH, 1.0f);
    const float ta = targetW / std::max(targetH, 1.0f);
    const bool narrower = ta >= ma;
    switch (clip.fit) {
        case 0: return narrower ? std::array<float, 2>{1, ma / ta} : std::array<float, 2>{ta / ma, 1};
        case 1: return narrower ? std::array<float, 2>{ta / ma, 1} : std::array<float, 2>{1, ma / ta};
        default: return {1, 1};
    }
}

}  // namespace zul
