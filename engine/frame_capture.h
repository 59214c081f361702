// engine/frame_capture.h: pictures read back from the GPU without waiting for it: each is copied
// into one of three pixel-buffer objects in turn and mapped at a later frame, once a fence says the
// copy is done. Plain struct of GL names with an explicit release; main thread, context current.
#pragma once

#include <cstdint>

#include "core/model.h"

namespace zul {

struct Target;

inline constexpr int kCaptureBuffers = 3;

struct FrameCapture {
    GLname pbo[kCaptureBuffers] = {};
    void* fence[kCaptureBuffers] = {};    // GLsync of the copy, null when the buffer is free
    int64_t tag[kCaptureBuffers] = {};    // the caller's number for the picture in the buffer
    int w = 0, h = 0;
    int next = 0;                         // the buffer the next picture goes into
    GLname mapped = 0;                    // the buffer mapped by captureTake, until captureDone
};

// Starts copying `source` (w × h, the capture's size: call captureResize first) into the next free
// buffer; false when every buffer still holds a picture not taken (the picture is dropped).
bool captureStart(FrameCapture& c, const Target& source, int64_t tag);
// The oldest picture whose copy has finished (RGBA, rows bottom up, w × h), or null when none has;
// never waits for the GPU. `*tag` gets its number. Call captureDone when finished with it.
const uint8_t* captureTake(FrameCapture& c, int64_t* tag);
void captureDone(FrameCapture& c);
// Makes the buffers w × h (dropping pictures in flight when the size changes).
void captureResize(FrameCapture& c, int w, int h);
// Waits for and takes every picture still in flight, oldest first (the end of a recording).
template <class Fn>
void captureDrain(FrameCapture& c, Fn take);
void releaseCapture(FrameCapture& c);
// How many pictures are in flight.
int captureInFlight(const FrameCapture& c);
// Blocks until the oldest copy in flight has finished (draining).
void captureWaitOldest(FrameCapture& c);

template <class Fn>
void captureDrain(FrameCapture& c, Fn take) {
    while (captureInFlight(c) > 0) {
        captureWaitOldest(c);
        int64_t tag = 0;
        if (const uint8_t* px = captureTake(c, &tag)) take(px, tag);
        captureDone(c);
    }
}

}  // namespace zul
