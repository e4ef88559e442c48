#include "game/common/VelmorUtilities.h"

namespace game {

std::map<float, std::unique_ptr<engine::WaitForSeconds>>& VelmorUtilities::yieldersDictionary() {
    static std::map<float, std::unique_ptr<engine::WaitForSeconds>> cache;
    return cache;
}

const engine::WaitForSeconds& VelmorUtilities::GetWaitForSeconds(float seconds) {
    auto& cache = yieldersDictionary();
    auto it = cache.find(seconds);
    if (it != cache.end()) return *it->second;
    auto& stored = cache[seconds];
    stored = std::make_unique<engine::WaitForSeconds>(seconds);
    return *stored;
}

float VelmorUtilities::Remap(float value, float from1, float to1, float from2, float to2) {
    float a = value - from1;
    float b = to1 - from1;
    float c = to2 - from2;
    float q = a / b;
    float m = q * c;
    return m + from2;
}

}  // namespace game
