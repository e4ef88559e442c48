/*
 * Turns faults thrown or reported by a ContentReader into entries of one list: unparsable text
 * yields an empty result, doubled keys come before unknown ones, and ThrowIfAny throws a copy of
 * the list.
 */
#include "game/content/ContentFaults.h"

namespace game {

std::optional<ContentReader> ContentFaults::Parse(std::string_view text, const std::string& file) {
    try {
        return ContentReader::Parse(text, file);
    } catch (ContentError& e) {
        Add(std::move(e));
        return std::nullopt;
    }
}

void ContentFaults::Finish(const ContentReader& root) {
    for (ContentError& fault : root.DoubledKeys()) Add(std::move(fault));
    for (ContentError& fault : root.UnknownKeys()) Add(std::move(fault));
}

void ContentFaults::ThrowIfAny() const {
    if (!faults_.empty()) throw ContentErrors(faults_);
}

}  // namespace game
