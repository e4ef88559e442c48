/*
 * Stores new text by moving the by-value argument into place.
 */
#include "engine/render/WorldText.h"

#include <utility>

namespace engine {

void WorldText::SetText(std::string value) { text = std::move(value); }

}  // namespace engine
