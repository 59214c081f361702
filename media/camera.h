// media/camera.h: the webcam of the "Take a photo" popup. The capture thread joins here with the
// camera work; until then no camera is ever open.
#pragma once

namespace zul {

class Camera {
public:
    Camera() = default;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    bool isOpen() const { return false; }
};

}  // namespace zul
