// The designer's description of one currency: its id (also the store key of its balance), the
// balance assumed while nothing is stored, and an optional cap on additions. Code only reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class Currency {
public:
    std::string id;
    int32_t startAmount = 0;
    bool isCapped = false;
    int32_t maxCap = 0;

    const std::string& GetID() const { return id; }
    int32_t GetStartAmount() const { return startAmount; }
    bool IsCapped() const { return isCapped; }
    int32_t GetMaxCap() const { return maxCap; }
    bool operator==(const Currency&) const = default;
};

// A data asset is shared by everything that names it.
using CurrencyRef = std::shared_ptr<const Currency>;

}  // namespace game
