// The camera: packed 32-bit frames to RGBA (strides, bottom-up pictures, short frames), the
// capture thread with its serials and close against the media library's test source standing in
// for a webcam, and the form of this machine's listing, whatever cameras it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "media/camera.h"

namespace zul {
namespace {

TEST(CameraFrame, PackedRowsBecomeUprightRgba) {
    // 2 x 2 pixels, rows padded to 12 bytes; pixel bytes B, G, R, X.
    const std::vector<uint8_t> top{1, 2, 3, 9, 4, 5, 6, 9, 0, 0, 0, 0};
    const std::vector<uint8_t> bottom{7, 8, 9, 9, 10, 11, 12, 9, 0, 0, 0, 0};
    std::vector<uint8_t> topDown(top), bottomUp(bottom);
    topDown.insert(topDown.end(), bottom.begin(), bottom.end());
    bottomUp.insert(bottomUp.end(), top.begin(), top.end());
    const std::vector<uint8_t> want{3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255};
    std::vector<uint8_t> out;
    ASSERT_TRUE(bgrxToRgba(topDown.data(), topDown.size(), 12, 2, 2, out));
    EXPECT_EQ(out, want);
    out.clear();
    ASSERT_TRUE(bgrxToRgba(bottomUp.data(), bottomUp.size(), -12, 2, 2, out));
    EXPECT_EQ(out, want);

    // Short frames are refused and leave the output alone: too few bytes, or rows narrower than
    // the picture (which would read past the end of the buffer).
    const struct {
        size_t bytes;
        int stride;
    } shortOnes[] = {{23, 12}, {23, -12}, {24, 4}, {24, -4}, {24, 0}};
    for (const auto& c : shortOnes) {
        std::vector<uint8_t> kept{42};
        EXPECT_FALSE(bgrxToRgba(topDown.data(), c.bytes, c.stride, 2, 2, kept)) << c.bytes << " " << c.stride;
        EXPECT_EQ(kept, std::vector<uint8_t>{42});
    }
}

// Waits up to 10 s for a frame newer than *serial.
bool nextFrame(Camera& cam, std::vector<uint8_t>& px, int* w, int* h, uint64_t* serial) {
    const uint64_t before = *serial;
    for (int i = 0; i < 1000; ++i) {
        if (cam.latest(px, w, h, serial) && *serial != before) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Camera, TestSourceDeliversNewestFramesBehindASerial) {
    Camera cam;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    uint64_t serial = 0;
    EXPECT_FALSE(cam.latest(px, &w, &h, &serial));  // nothing open yet
    cam.openInput("lavfi", "testsrc2=size=64x48:rate=25,realtime");
    ASSERT_TRUE(nextFrame(cam, px, &w, &h, &serial)) << cam.error();
    EXPECT_TRUE(cam.isOpen());
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    ASSERT_EQ(px.size(), 64u * 48 * 4);
    bool opaque = true, coloured = false;
    for (size_t i = 0; i < px.size(); i += 4) {
        opaque = opaque && px[i + 3] == 255;
        coloured = coloured || px[i] != px[i + 1] || px[i + 1] != px[i + 2];
    }
    EXPECT_TRUE(opaque);
    EXPECT_TRUE(coloured);

    // The same serial copies nothing and still says a frame exists.
    std::vector<uint8_t> again{1};
    uint64_t same = serial;
    EXPECT_TRUE(cam.latest(again, &w, &h, &same));
    EXPECT_EQ(again, std::vector<uint8_t>{1});
    EXPECT_EQ(same, serial);
    ASSERT_TRUE(nextFrame(cam, px, &w, &h, &serial));

    cam.close();
    EXPECT_FALSE(cam.isOpen());
    EXPECT_EQ(cam.error(), "");
    // The last frame stays; no newer one arrives after the close.
    const uint64_t last = serial;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(cam.latest(px, &w, &h, &serial));
    EXPECT_EQ(serial, last);
}

TEST(Camera, AFailedOpeningSaysWhyAndAReopenClearsIt) {
    Camera cam;
    cam.openInput("lavfi", "nosuchfilter");
    for (int i = 0; i < 500 && cam.isOpen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(cam.isOpen());
    EXPECT_EQ(cam.error(), "The camera is busy or blocked");
    cam.openInput("lavfi", "testsrc2=size=32x32:rate=25,realtime");
    EXPECT_EQ(cam.error(), "");
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    uint64_t serial = 0;
    EXPECT_TRUE(nextFrame(cam, px, &w, &h, &serial));
    EXPECT_EQ(cam.error(), "");
}

TEST(Camera, CloseDoesNotWaitForAStalledRead) {
    // One frame every 20 s: after the first, each read sleeps inside the source.
    Camera cam;
    cam.openInput("lavfi", "testsrc2=size=32x32:rate=0.05,realtime=limit=30");
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    uint64_t serial = 0;
    ASSERT_TRUE(nextFrame(cam, px, &w, &h, &serial)) << cam.error();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto t0 = std::chrono::steady_clock::now();
    cam.close();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_FALSE(cam.isOpen());
}

TEST(Camera, DeviceNamesAreOneTidyLine) {
    const struct {
        const char* description;
        int index;
        const char* name;
    } rows[] = {
        {"Integrated Camera: Integrated C", 0, "Integrated Camera: Integrated C"},
        {"  USB\tCam\n(2)  ", 1, "USB Cam (2)"},
        {"Büro-Kamera", 0, "Büro-Kamera"},
        {"", 2, "Camera 3"},
        {" \r\n\x7f", 0, "Camera 1"},
        {nullptr, 0, "Camera 1"},
    };
    for (const auto& r : rows) EXPECT_EQ(cameraName(r.description, r.index), r.name) << r.index;
}

// Whatever this machine has: each listed camera has a name to show on one line, the listing reads
// the same twice, and opening a camera says "No camera found" exactly when the listing is empty.
TEST(Camera, TheListingNamesEachCameraOnOneLine) {
    const std::vector<std::string> names = Camera::list();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        EXPECT_EQ(cameraName(name.c_str(), static_cast<int>(i)), name) << "not in its listed form: " << name;
        EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) { return c >= 0 && c < ' '; })) << name;
    }
    EXPECT_EQ(Camera::list(), names);
    Camera cam;
    cam.open(static_cast<int>(names.size()) + 5);  // past the end: the first camera, if any
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    uint64_t serial = 0;
    for (int i = 0; i < 500 && cam.isOpen() && cam.error().empty() && !cam.latest(px, &w, &h, &serial); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(cam.error() == "No camera found", names.empty()) << cam.error();
    cam.close();
}

}  // namespace
}  // namespace zul
