// Facts about the device the game runs on, set by the front-end: its memory and its screen.
#pragma once

namespace engine {

struct DeviceInfo {
    int systemMemorySize = 4096;  // megabytes
};

// The screen in pixels of the reference frame's scale. The game is laid out for the reference
// frame (1080 x 1920); the front-end sizes the screen so that the frame fits it exactly along one
// side and the other side shows more: a 20:9 phone is 1080 x 2400, a 3:4 tablet 1440 x 1920. The
// world camera shows the extra world, screen canvases keep their elements against the edges.
struct ScreenInfo {
    float width = 1080, height = 1920;
    float referenceWidth = 1080, referenceHeight = 1920;
    // The part of the screen no notch, rounded corner or system bar covers; UI stays inside it.
    float safeX = 0, safeY = 0, safeWidth = 1080, safeHeight = 1920;

    // A screen of the given aspect (width over height) fitted round the reference frame, all of it safe.
    static ScreenInfo Fitted(float aspect, float referenceWidth = 1080, float referenceHeight = 1920) {
        ScreenInfo s;
        s.referenceWidth = referenceWidth;
        s.referenceHeight = referenceHeight;
        if (aspect * referenceHeight >= referenceWidth) {
            s.width = referenceHeight * aspect;
            s.height = referenceHeight;
        } else {
            s.width = referenceWidth;
            s.height = referenceWidth / aspect;
        }
        s.safeWidth = s.width;
        s.safeHeight = s.height;
        return s;
    }
    bool operator==(const ScreenInfo&) const = default;

    // Insets of the unsafe edges, in these pixels.
    void SetSafeInsets(float left, float top, float right, float bottom) {
        safeX = left;
        safeY = bottom;
        safeWidth = width - left - right;
        safeHeight = height - top - bottom;
    }
};

}  // namespace engine
