/*
 * Feeds small text scripts to parseInputScript and checks the events it returns and the error
 * texts it collects through the pointer. One script is well formed, the other mixes a single good
 * line with faulty ones.
 */
#include <gtest/gtest.h>

#include "../../host/headless/input_script.h"

using host::detail::ScriptEvent;

TEST(InputScript, ParsesEveryEventKindAndSortsByFrame) {
    const char* text =
        "# a comment\n"
        "12 key 27 down\n"
        "3 key 0x20 up\n"
        "5 char A\n"
        "5 click 160 120\n"
        "7 menu 40006\n"
        "8 dialog 1001 hello there\n"
        "9 joy 1 button 8 down\n"
        "9 joy 0 axis -500 250\n"
        "\n"
        "40 close\n";
    std::vector<std::string> errors;
    auto events = host::detail::parseInputScript(text, &errors);
    EXPECT_TRUE(errors.empty());
    // Eleven lines, less the comment and the blank one, leave nine events. The assert guards the
    // indexing below.
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].frame, 3);
    EXPECT_EQ(events[0].a, 0x20);
    EXPECT_EQ(events[0].b, 0);
    EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Char);
    EXPECT_EQ(events[2].kind, ScriptEvent::Kind::Click);  // same frame keeps file order
    EXPECT_EQ(events[3].a, 40006);
    EXPECT_EQ(events[4].text, "hello there");
    EXPECT_EQ(events[5].kind, ScriptEvent::Kind::JoyButton);
    EXPECT_EQ(events[5].c, 1);
    EXPECT_EQ(events[6].kind, ScriptEvent::Kind::JoyAxis);
    EXPECT_EQ(events[6].b, -500);
    // Frame 12 stood first in the text but sorts behind both frame 9 lines.
    EXPECT_EQ(events[7].a, 27);
    EXPECT_EQ(events[8].kind, ScriptEvent::Kind::Close);
}

TEST(InputScript, BadLinesAreSkippedAndReported) {
    std::vector<std::string> errors;
    auto events = host::detail::parseInputScript("x key 1 down\n1 key 300 down\n2 key 5 sideways\n3 fly\n4 close\n", &errors);
    EXPECT_EQ(events.size(), 1u);
    // Rejected are a frame that is no number, key 300, the word sideways and the unknown command
    // fly.
    EXPECT_EQ(errors.size(), 4u);
}
