// engine/deck.cpp: the deck played against the clock: layers, triggering and stopping clips,
// transitions, visibility (crossfader, solo, bypass, opacity), master gain with strobe and
// blackout, and the per-frame update. Main thread.
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/image_file.h"
#include "media/sound_output.h"
#include "media/video_player.h"

namespace zul {

Layer& Engine::addLayer() {
    Layer layer;
    layer.name = "Layer " + std::to_string(comp.layers.size() + 1);
    layer.clips.resize(static_cast<size_t>(std::clamp(comp.columns, 1, 64)));
    comp.layers.push_back(std::move(layer));
    return comp.layers.back();
}

void Engine::removeLayer(int index) {
    if (index < 0 || index >= static_cast<int>(comp.layers.size())) return;
    comp.layers.erase(comp.layers.begin() + index);
}

void Engine::ensureGrid() {
    comp.columns = std::clamp(comp.columns, 1, 64);
    const size_t n = static_cast<size_t>(comp.columns);
    comp.columnNames.resize(n);
    for (Layer& layer : comp.layers) {
        layer.clips.resize(n);
        if (layer.active >= comp.columns) layer.active = -1;
        if (layer.previous >= comp.columns) layer.previous = -1;
    }
}

double clipStartPoint(const Clip& clip) {
    return clip.player ? clip.player->duration * std::clamp(clip.in, 0.0f, 0.99f) : 0.0;
}

static void restartClip(Clip& clip) {
    clip.genTime = 0;
    if (clip.player) clip.player->restart(clipStartPoint(clip));
}

void Engine::trigger(int layerIndex, int column) {
    if (layerIndex < 0 || layerIndex >= static_cast<int>(comp.layers.size())) return;
    Layer& layer = comp.layers[layerIndex];
    if (column < 0 || column >= static_cast<int>(layer.clips.size())) return;
    Clip& clip = layer.clips[column];
    if (clip.kind == KindEmpty) {
        stopLayer(layerIndex);
        return;
    }
    if (layer.active == column) {  // re-triggering restarts, without a transition
        restartClip(clip);
        return;
    }
    if (layer.transition > 0 && layer.active >= 0) {
        layer.previous = layer.active;
        layer.progress = 0;
    } else {
        layer.previous = -1;
        layer.progress = 1;
    }
    layer.active = column;
    restartClip(clip);
}

void Engine::stopLayer(int layerIndex) {
    Layer& layer = comp.layers[layerIndex];
    if (layer.active >= 0) {
        if (layer.transition > 0) {
            layer.previous = layer.active;
            layer.progress = 0;  // the clip fades out against nothing
        } else {
            layer.previous = -1;
        }
    }
    layer.active = -1;
}

void Engine::triggerColumn(int column) {
    for (int i = 0; i < static_cast<int>(comp.layers.size()); ++i) trigger(i, column);
}

float Engine::masterGain() const {
    if (comp.blackout) return 0;
    const float g = comp.master.v + comp.master.depth * wave(comp.master);
    if (strobe > 0 && fract(strobe * time) >= 0.5) return 0;
    return std::clamp(g, 0.0f, 1.0f);
}

float Engine::layerVisibility(int index) const {
    if (index < 0 || index >= static_cast<int>(comp.layers.size())) return 0;
    const Layer& layer = comp.layers[index];
    const bool anySolo = std::any_of(comp.layers.begin(), comp.layers.end(), [](const Layer& l) { return l.solo; });
    if (anySolo ? !layer.solo || layer.bypass : layer.bypass) return 0;
    const float c = comp.crossfade;
    const float x = layer.side == 1 ? std::clamp(2 * (1 - c), 0.0f, 1.0f)
                    : layer.side == 2 ? std::clamp(2 * c, 0.0f, 1.0f)
                                      : 1.0f;
    const float o = std::clamp(layer.opacity.v + layer.opacity.depth * wave(layer.opacity), 0.0f, 1.0f);
    return x * o;
}

// Drives a playing video: speed (or the speed that fits the part into `beatsLen` beats), beat
// jumps, the playhead and the sound level. `fade` is the clip's share of a running transition.
// Returns true when a clip in loop mode 2 asks its layer to stop.
static bool driveVideo(Engine& e, Clip& clip, double dt, float gain, float fade, bool active) {
    VideoPlayer& player = *clip.player;
    const double in = std::clamp(clip.in, 0.0f, 0.99f);
    const double out = std::clamp(std::max<double>(clip.out, in + 0.01), 0.01, 1.0);
    const double d = player.duration;
    double speed = e.value(clip.playSpeed, 0, 4);
    if (d > 0 && clip.beatsLen > 0)
        speed = (out - in) * d / (clip.beatsLen * 60.0 / std::max(e.clock.bpm, 20.0));
    if (d > 0 && clip.jumpBeats > 0) {
        const int n = static_cast<int>(std::floor(e.clock.beat / clip.jumpBeats));
        if (clip.lastJump >= 0 && n != clip.lastJump) {
            const double r = fract(std::sin(n * 7.31 * 12.9898) * 43758.5453);
            player.restart((out - in) * d * 0.9 * r + in * d);
        }
        clip.lastJump = n;
    }
    player.frameWait = e.videoFrameWait;
    player.update(dt, static_cast<float>(speed), in * d, out * d, clip.loop);
    // Sound plays at normal speed only.
    const bool silent = clip.mute || std::fabs(speed - 1) > 0.02;
    player.setSound(silent ? 0.0f : e.value(clip.volume, 0, 1) * gain * fade);
    return clip.loop == 2 && active && player.stopRequest;
}

// A video found unplayable after it was opened (a slow file, or one that decoded to nothing) is
// shown as broken like one that failed at once; only its own clip is touched.
static void noticeBrokenVideos(Layer& layer) {
    for (Clip& clip : layer.clips) {
        if (!clip.player) continue;
        clip.player->poll();
        if (clip.player->broken && clip.error.empty()) clip.error = clip.player->failure;
    }
}

static void advanceGenerator(Engine& e, Clip& clip, double dt) {
    const float s = std::clamp(e.value(clip.speed, 0, 1), 0.0f, 1.0f);
    const double rate = (3.0 * s * s + 0.05) * e.consoleSpeed;
    const double step = clip.beatSync ? (e.clock.bpm * dt / 60.0) * rate * 0.5 : rate * dt;
    clip.genTime = std::fmod(clip.genTime + step, 1000.0);
}

void Engine::update(double dt) {
    dt = std::clamp(dt, 0.0, 0.1);
    frameDt = dt;
    time += dt;
    clock.bpm = comp.bpm;
    clock.beat += clock.bpm * dt / 60.0;

    const AudioAnalysis heard = audio.analyse(micGain, time);  // all zero while the input is off
    level = heard.level;
    bass = heard.bass;
    bands = heard.bands;
    beatHit = heard.beatHit;
    if (beatHit) {
        ++beatCount;
        kick = 1;
    } else {
        kick *= static_cast<float>(std::exp(-7.0 * dt));
    }
    updateDance(dt, beatHit);
    soundSetMaster(comp.blackout ? 0.0f : comp.videoVolume);

    auto& layers = comp.layers;
    const int count = static_cast<int>(layers.size());
    finishPictureClips(layers);
    for (Layer& layer : layers) {
        noticeBrokenVideos(layer);
        if (layer.progress < 1) {
            layer.progress += layer.transition > 0 ? static_cast<float>(dt / layer.transition) : 1.0f;
            if (layer.progress >= 1) {
                layer.previous = -1;
                layer.progress = 1;
            }
        }
    }
    // Copies of a clip share one player: it is driven once a frame by the first copy that plays,
    // and a copy that does not play must not mute it.
    std::vector<const VideoPlayer*> playing, driven;
    auto playingColumn = [](const Layer& l, int c) { return c == l.active || c == l.previous; };
    for (const Layer& layer : layers)
        for (int c = 0; c < static_cast<int>(layer.clips.size()); ++c)
            if (playingColumn(layer, c) && layer.clips[c].player) playing.push_back(layer.clips[c].player.get());
    auto listed = [](const std::vector<const VideoPlayer*>& list, const VideoPlayer* p) {
        return std::find(list.begin(), list.end(), p) != list.end();
    };
    for (Layer& layer : layers)
        for (int c = 0; c < static_cast<int>(layer.clips.size()); ++c) {
            VideoPlayer* p = layer.clips[c].player.get();
            if (p && !playingColumn(layer, c) && !listed(playing, p)) p->setSound(0);
        }

    for (int k = 0; k < count; ++k) {
        Layer& layer = layers[k];
        const int cols = static_cast<int>(layer.clips.size());
        const float gain = layerVisibility(k) * masterGain();
        const bool fading = layer.previous >= 0 && layer.progress < 1;
        bool stopRequested = false;
        for (int which = 0; which < 2; ++which) {
            const int column = which == 0 ? layer.active : layer.previous;
            if (column < 0 || column >= cols) continue;
            Clip& clip = layer.clips[column];
            if (clip.kind == KindVideo && clip.player) {
                if (listed(driven, clip.player.get())) continue;
                driven.push_back(clip.player.get());
                const float fade = !fading ? 1.0f : which == 0 ? layer.progress : 1 - layer.progress;
                stopRequested |= driveVideo(*this, clip, dt, gain, fade, which == 0);
            } else if (clip.kind == KindGenerator || clip.kind == KindText) {
                // Text clips advance too: their letters may show a live generator.
                advanceGenerator(*this, clip, dt);
            }
        }
        if (stopRequested) stopLayer(k);
    }
}

}  // namespace zul
