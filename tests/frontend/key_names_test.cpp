/*
 * Checks the text shown for a key code and whether that key may be assigned, running both
 * functions over one table and then trying the buffer size at its limit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "front_options.h"

using frontend::filterKey;
using frontend::getKeyName;

TEST(FrontKeyNames, NamesAndWhichKeysMayBeAssigned) {
    struct Case {
        int key;
        const char* name;
        bool assignable;
    };
    // Some refused codes come back as the character of the same value: 0x73 gives "s" and 0x3B
    // gives ";". The name alone decides nothing, since 0xBA is also ";" and is accepted.
    const Case cases[] = {
        {'A', "A", true},        {'Z', "Z", true},          {'0', "0", true},       {'9', "9", true},
        {0x3B, ";", false},      {0x20, "Space", true},     {0x10, "Shift", true},  {0x11, "Ctrl", true},
        {0x08, "Back Space", true}, {0x0D, "Enter", true},  {0x25, "Left", true},   {0x28, "Down", true},
        {0x60, "Num 0", true},   {0x69, "Num 9", true},     {0x6C, "Num ,", true},  {0x70, "F1", true},
        {0x72, "F3", true},      {0x74, "F5", true},        {0x7B, "F12", true},    {0x91, "Scroll Lock", true},
        {0x92, "Num =", true},   {0xBA, ";", true},         {0xC0, "`", true},      {0xDC, "\\", true},
        {0xDF, "_", true},       {0x73, "s", false},        {0x79, "y", false},     {0x12, "\x12", false},
        {-1, "", false},         {0, "", false},
    };
    for (const auto& c : cases) {
        char buffer[80];
        // The fill holds no zero byte, so the compare passes only if getKeyName ends the name
        // itself, even an empty one.
        std::memset(buffer, '#', sizeof buffer);
        const int n = getKeyName(c.key, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.name) << c.key;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.name))) << c.key;
        EXPECT_EQ(filterKey(c.key), c.assignable ? c.key : -1) << c.key;
    }
}

TEST(FrontKeyNames, ABufferBelowTenBytesIsLeftAlone) {
    char buffer[9] = "untouch";
    // "Page Down" takes 9 characters and a zero, so size 9 gives 0 and no shortened name.
    EXPECT_EQ(getKeyName(0x22, buffer, 9), 0);
    EXPECT_STREQ(buffer, "untouch");
    char fits[10];
    EXPECT_EQ(getKeyName(0x22, fits, 10), 9);  // "Page Down" just fits with its zero
    EXPECT_STREQ(fits, "Page Down");
}
