// The terminal's rendering of the designers' colour tags: ANSI colours on a terminal, the plain
// words anywhere else.
#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace {

TEST(TerminalLogSink, ColourTagsBecomeAnsiOnATerminalAndAreDroppedElsewhere) {
    struct Case {
        const char* message;
        const char* onTerminal;
        const char* plain;
    };
    const Case cases[] = {
        {"<color=cyan> Update detected! </color>", "\x1b[36m Update detected! \x1b[0m", "Update detected!"},
        {"<color=yellow> [Analysis Event] LevelStart: 3 </color>", "\x1b[33m [Analysis Event] LevelStart: 3 \x1b[0m",
         "[Analysis Event] LevelStart: 3"},
        // A colour without a code here, and a hex one, colour nothing but still go.
        {"<color=teal>a</color> and <color=#ff8800>b</color>", "a\x1b[0m and b\x1b[0m", "a and b"},
        // Text that only looks like a tag is the message's own.
        {"x <color=red y", "x <color=red y", "x <color=red y"},
        {" kept as written ", " kept as written ", " kept as written "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::TerminalLogSink::RenderColourTags(c.message, true), c.onTerminal) << c.message;
        EXPECT_EQ(engine::TerminalLogSink::RenderColourTags(c.message, false), c.plain) << c.message;
    }
}

}  // namespace
