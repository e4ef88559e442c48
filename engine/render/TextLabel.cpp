/*
 * Moves the by-value argument into the label, sparing a second copy.
 */
#include "engine/render/TextLabel.h"

#include <utility>

namespace engine {

void TextLabel::SetText(std::string value) { text = std::move(value); }

}  // namespace engine
