/*
 * Reads one language's table by walking the English keys and looking each up in the JSON object,
 * so an absent or bad text becomes a fault of its own key while the others still load.
 */
#include "game/content/StringsContent.h"

#include "game/content/ContentFaults.h"
#include "game/content/ContentReader.h"

namespace game {

StringTable ReadStringTable(const ContentReader& root, const StringTable& english, ContentFaults& faults) {
    StringTable table;
    if (!root.IsObject()) {
        faults.Add(root.Fault("expected an object of texts by key"));
        root.MarkFailed();
        return table;
    }
    // Named by hand rather than bound, as clang 14 (the fuzz build's) lets no lambda capture a binding.
    for (const auto& entry : english) {
        const std::string& key = entry.first;
        const std::string& englishText = entry.second;
        if (!root.Has(key)) {
            faults.Add(root.MemberFault(key, "is missing: the English reads " + ContentReader::Quote(englishText)));
            continue;
        }
        faults.Recover(root, key, [&](const ContentReader& r) {
            std::string text = r.String();
            // An empty text passes only where the English is empty too.
            if (text.empty() && !englishText.empty()) r.Fail("is empty");
            const int slots = SlotCount(englishText), own = SlotCount(text);
            // The counts are the highest slot plus one: for an English "{0} of {1}" both must be
            // 2, so "{1}: {0}" passes and "{0}" alone, counting 1, fails.
            if (own != slots)
                r.Fail(ContentReader::Quote(text) + " fills " + std::to_string(own) + " slots ({0}, {1}, ...) where the English " +
                       ContentReader::Quote(englishText) + " fills " + std::to_string(slots));
            table[key] = std::move(text);
        });
    }
    return table;
}

}  // namespace game
