// media/camera.h: the webcam of the "Take a photo" popup: device listing, one capture thread per
// open camera and the newest frame as RGBA behind a serial number. The capture loop runs on its
// own thread; every public member is called from the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zul {

// Converts a packed 32-bit frame (bytes blue, green, red, ignored) of w x h pixels to RGBA with
// alpha 255, rows top to bottom. `stride` is bytes per row, negative for a bottom-up picture (the
// first row in memory is then the bottom one). False, with `out` untouched, when the frame is
// short: a row narrower than 4 x w bytes, or fewer than |stride| x h bytes.
bool bgrxToRgba(const uint8_t* data, size_t bytes, int stride, int w, int h, std::vector<uint8_t>& out);

// The name a device is listed by: its description on one line (control characters and runs of
// spaces become one space, none at either end), or "Camera <index + 1>" when that leaves nothing.
std::string cameraName(const char* description, int index);

class Camera {
public:
    Camera() = default;
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The names of the video capture devices, in device order, read on a short-lived thread.
    static std::vector<std::string> list();
    // Stops a running capture and starts capturing the device at `index` (device 0 when out of
    // range). Always true: failures show up in error().
    bool open(int index);
    // Captures any input the media library can open, `format` naming its input device kind (for
    // example the library's test source): the capture loop without the device listing.
    bool openInput(const std::string& format, const std::string& url);
    // Asks the capture loop to end and returns at once when it does not end quickly (a stalled
    // device finishes on its own later; its frames are never seen again).
    void close();
    bool isOpen() const;
    // Copies the newest frame when its serial differs from *serial and updates *serial; true when
    // any frame exists.
    bool latest(std::vector<uint8_t>& pixels, int* w, int* h, uint64_t* serial);
    // Why the camera is not delivering; empty while all is well.
    std::string error() const;

    struct State;  // shared by the capture thread and the camera (media/camera.cpp)

private:
    bool start(int index, const std::string& format, const std::string& url);
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace zul
