// Feeds arbitrary bytes to the reader of baked content images (what the web page loads): an image
// is read whole or refused with a reason, never read past its end, and a refused one leaves the
// content it was to fill as it was. An image it reads bakes again to an image that reads back to
// the same content, so the reader and the writer walk the same fields.
//
// Random bytes almost never carry a matching header, so each input is also read with its first 16
// bytes replaced by a correct header for the rest, which lets the search reach the field reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/prefs/FilePrefsBackend.h"
#include "game/content/ContentBake.h"

namespace {

constexpr std::size_t kHeaderSize = 16;

void Expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "baked content fuzz: %s\n", what);
    std::abort();
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string Sealed(std::string_view bytes) {
    const std::string_view body = bytes.size() > kHeaderSize ? bytes.substr(kHeaderSize) : std::string_view();
    std::string image = "LLCB";
    PutU32(image, game::kContentBakeVersion);
    PutU32(image, static_cast<uint32_t>(body.size()));
    PutU32(image, engine::FilePrefsBackend::Crc32(body));
    return image.append(body);
}

void Check(std::string_view bytes) {
    static const std::string untouched = game::BakeContent(game::GameContent{});
    game::GameContent content;
    std::string fault;
    if (!game::UnbakeContent(bytes, content, fault)) {
        Expect(!fault.empty(), "a refused image says nothing");
        Expect(game::BakeContent(content) == untouched, "a refused image still changed the content");
        return;
    }
    Expect(fault.empty(), "an image read whole still has a fault");
    const std::string again = game::BakeContent(content);
    game::GameContent reread;
    Expect(game::UnbakeContent(again, reread, fault), "the bake of an image read is refused");
    Expect(game::BakeContent(reread) == again, "an image read back is not the content baked");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    Check(Sealed(bytes));
    return 0;
}
