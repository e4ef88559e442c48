// Facts about the device the game runs on, set by the front-end: its memory and its screen.
#pragma once

namespace engine {

struct DeviceInfo {
    int systemMemorySize = 4096;  // megabytes
};

struct ScreenInfo {
    float width = 1080, height = 1920;           // reference resolution in pixels
    float safeX = 0, safeY = 0, safeWidth = 1080, safeHeight = 1920;  // safe area within it
};

}  // namespace engine
