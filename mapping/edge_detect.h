// mapping/edge_detect.h: the edge image of a stage photo and what is done with it: tracing an
// object's outline from the user's clicks, snapping points to nearby edges, and an overlay that
// shows the edges the tracing stops at. Main thread; pure computation (no OpenGL).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zul {

// A photo reduced to analysis size: blurred colour channels and their edge strength.
struct EdgeImage {
    int w = 0, h = 0;         // analysis size in pixels, each >= 8, the longer <= 256; 0 = none
    std::vector<float> lum;   // w * h blurred luma, 0..255, rows top to bottom
    std::vector<float> cb;    // w * h blurred blue-difference chroma
    std::vector<float> cr;    // w * h blurred red-difference chroma
    std::vector<float> edge;  // w * h edge strength (gradient magnitude, colour counts double)
    std::string path;         // the photo file it was made from; empty when made from pixels
};

// Decodes a picture file (readPicture, core/picture_read.h) and prepares it. False with the
// reader's sentence in *err, and `out` untouched, when the file cannot be decoded.
bool edgePrepare(const std::string& path, EdgeImage& out, std::string* err);

// Prepares an image from RGBA pixels (rows top to bottom); clears `path`.
void edgePrepareRgba(const uint8_t* rgba, int width, int height, EdgeImage& out);

// The outline of the object the marks point at, as x, y pairs in photo coordinates (0..1, y down),
// clockwise on screen, at most max(maxPoints, 3) points; empty when nothing usable was found.
// marks: x, y, kind triples in photo coordinates; kind > 0.5 "belongs to the object" (grow),
// otherwise "outside the object" (hold back). Without grow marks the object starts at the centre.
// sensitivity: about 0..1, higher stops at fainter edges; negative uses a fixed middle threshold.
std::vector<float> edgeOutline(const EdgeImage& img, float sensitivity, const std::vector<float>& marks,
                               int maxPoints);

// Moves a point (photo coordinates) onto the strongest edge within `radius` analysis pixels,
// weighing nearer edges more; leaves it when no edge there is strong enough.
void edgeSnap(const EdgeImage& img, float& x, float& y, int radius);

// w * h packed RGBA pixels (red in the low byte): teal where the edges are that an outline with
// this sensitivity stops at, transparent elsewhere. The caller uploads it as a texture.
std::vector<uint32_t> edgeOverlay(const EdgeImage& img, float sensitivity);

}  // namespace zul
