/*
 * Checks how a line of arguments is cut into words and when starting a program counts as failed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/process.h"

TEST(Process, ArgumentTextSplitsIntoWordsWithQuotedStretchesWhole) {
    using W = std::vector<std::string>;
    // Quotes group text without ending a word, so a"b c"d becomes ab cd, and an empty pair still
    // makes one empty word. Shell characters stay plain text.
    const std::pair<const char*, W> cases[] = {
        {"", W{}},
        {" -a  b ", W{"-a", "b"}},
        {"-l \"C:\\My Games\\x.log\" q", W{"-l", "C:\\My Games\\x.log", "q"}},
        {"a\"b c\"d", W{"ab cd"}},
        {"\"\"", W{""}},
        {"; rm -rf $HOME", W{";", "rm", "-rf", "$HOME"}},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(host::splitArguments(text), words) << text;
}

TEST(Process, AProgramOrDirectoryThatIsNotThereIsAFailure) {
    EXPECT_FALSE(host::createProcess("/nonexistent/zindle/program", {}, ""));
    EXPECT_FALSE(host::createProcess("no-such-program-zindle", {}, ""));
    // The program exists here; the missing working directory alone makes the start fail.
    EXPECT_FALSE(host::createProcess("/bin/true", {}, "/nonexistent/zindle/dir"));
    EXPECT_TRUE(host::createProcess("/bin/true", {"ignored"}, "/"));
}
