// Reads a language's strings table (content/lang/<code>/strings.json): one object of texts by key.
#pragma once

#include <string>

#include "game/content/Strings.h"

namespace game {

class ContentFaults;
class ContentReader;

// Every key of `english` must be there, as a text that is not empty and fills the same slots as
// the English one; a key the game does not know is reported when the file is finished. Faults go
// to `faults`, and what could be read is returned.
StringTable ReadStringTable(const ContentReader& root, const StringTable& english, ContentFaults& faults);

}  // namespace game
