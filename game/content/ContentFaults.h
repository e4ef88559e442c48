// Gathers the faults of one reading of the content, so a designer sees them all in one run. A
// reader throws at the first fault of a part; the part (a level, a room, a section of a file, a
// file) is where reading picks up again, and what depends on a part that failed is not checked.
// All in this header: the web build leaves the JSON readers out and has no use for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/content/ContentError.h"
#include "game/content/ContentReader.h"

namespace game {

class ContentFaults {
public:
    // Runs `read`; a fault it throws is kept and `part` marked as failed. True when it read whole.
    template <typename Read>
    bool Recover(const ContentReader& part, Read&& read) {
        try {
            std::forward<Read>(read)();
            return true;
        } catch (ContentError& e) {
            Add(std::move(e));
            part.MarkFailed();
            return false;
        }
    }

    // The same for the member `name` of `object`, handed to `read`.
    template <typename Read>
    bool Recover(const ContentReader& object, std::string_view name, Read&& read) {
        try {
            std::forward<Read>(read)(object.Field(name));
            return true;
        } catch (ContentError& e) {
            Add(std::move(e));
            object.MarkFailed(name);
            return false;
        }
    }

    // The text parsed; nothing when it is no JSON at all.
    std::optional<ContentReader> Parse(std::string_view text, const std::string& file) {
        try {
            return ContentReader::Parse(text, file);
        } catch (ContentError& e) {
            Add(std::move(e));
            return std::nullopt;
        }
    }
    // After the last reader of the document is done (so that the faults name its parts as the
    // readers labelled them): the keys given twice, and the keys no reader asked for.
    void Finish(const ContentReader& root) {
        for (ContentError& fault : root.DoubledKeys()) Add(std::move(fault));
        for (ContentError& fault : root.UnknownKeys()) Add(std::move(fault));
    }

    void Add(ContentError fault) { faults_.push_back(std::move(fault)); }
    bool empty() const { return faults_.empty(); }
    std::size_t size() const { return faults_.size(); }
    // Throws ContentErrors holding every fault, if there is one.
    void ThrowIfAny() const {
        if (!faults_.empty()) throw ContentErrors(faults_);
    }

private:
    std::vector<ContentError> faults_;
};

// Reads one file alone with `read(root, faults)`, as a test or a tool loads it: its result, or
// ContentErrors with every fault of the file.
template <typename Read>
auto ReadWholeFile(std::string_view text, const std::string& file, Read&& read) {
    ContentFaults faults;
    decltype(read(std::declval<const ContentReader&>(), faults)) result{};
    if (auto root = faults.Parse(text, file)) {
        result = read(*root, faults);
        faults.Finish(*root);
    }
    faults.ThrowIfAny();
    return result;
}

}  // namespace game
