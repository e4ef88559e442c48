// Frees the textures that a render cache has not used for a while. Each entry of the map holds a
// `texture` and the frame it was `lastUsed`; the sweep runs once a second (every 60 frames), so a
// steady frame pays nothing for it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

namespace app {

template <class Map>
void FreeUnusedTextures(Map& entries, uint64_t frame, uint64_t keepFrames) {
    if (frame % 60 != 0) return;
    std::erase_if(entries, [&](auto& entry) {
        if (frame - entry.second.lastUsed <= keepFrames) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

}  // namespace app
