/*
 * Checks small startup helpers on literal input (the lobby command line, the folder cut from the
 * program's path, numbers as text) and then the table of editions. The helper tests share nothing
 * and can run in any order. The edition test reads constants only, so a changed value in the table
 * must be changed here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/edition.h"
#include "platform/startup.h"

// The whole line must equal the word: other case, a space at either end or an extra letter all
// give 0, and so does a null line.
TEST(LobbyLaunch, OnlyTheExactWord) {
    struct Case { const char* line; int want; };
    const Case cases[] = {{"lobby", 1}, {"LOBBY", 0}, {"Lobby", 0}, {" lobby", 0}, {"lobby ", 0},
                          {"lobbyx", 0}, {"", 0},     {"-lobby", 0}, {"lob", 0}};
    for (const auto& c : cases) EXPECT_EQ(isLobbyCommandLine(c.line), c.want) << '"' << c.line << '"';
    EXPECT_EQ(isLobbyCommandLine(nullptr), 0);
}

TEST(ProgramDir, CutAtTheLastSeparator) {
    struct Case { std::string path, want; };
    // Both kinds of separator count and the last of either decides, so an earlier slash stays in
    // the result. The separator itself goes too, which is why "/zindra" gives the same empty
    // string as a bare name.
    const Case cases[] = {
        {"C:\\GAMES\\ZINDLE\\ZINDRA.EXE", "C:\\GAMES\\ZINDLE"},
        {"/opt/zindle/bin/zindra", "/opt/zindle/bin"},
        {"C:\\GAMES/ZINDLE\\ZINDRA.EXE", "C:\\GAMES/ZINDLE"},
        {"zindra", ""},
        {"/zindra", ""},
        // A multi-byte character never holds a separator byte, so it is never split.
        {"/home/\xe3\x82\xb8\xe3\x83\xb3/zindra", "/home/\xe3\x82\xb8\xe3\x83\xb3"},
    };
    for (const auto& c : cases) EXPECT_EQ(cutProgramDir(c.path), c.want) << c.path;
}

TEST(FormatInt, Decimal) {
    // Exactly enough for the longest result: the 11 characters of -2147483648 and the terminator.
    char buf[12];
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. It has no
    // positive counterpart, so a conversion that simply negates first would overflow.
    formatInt(-2147483647 - 1, buf);
    EXPECT_STREQ(buf, "-2147483648");
    formatInt(0, buf);
    EXPECT_STREQ(buf, "0");
    formatInt(123450, buf);
    EXPECT_STREQ(buf, "123450");
}

TEST(Editions, EveryDifferenceIsInTheTable) {
    const EditionInfo& main2x = kEditions[0];
    const EditionInfo& second2x = kEditions[1];
    const EditionInfo& two = kEditions[2];
    EXPECT_STREQ(main2x.windowName, "Zindle2X");
    EXPECT_STREQ(second2x.windowName, "Zindle2X");
    EXPECT_STREQ(two.windowName, "Zindle2");
    EXPECT_STREQ(main2x.boxCaption, "Zindle 2X");
    EXPECT_STREQ(two.boxCaption, "Zindle 2");
    EXPECT_EQ(main2x.frameTicks, 5);
    EXPECT_EQ(second2x.frameTicks, 4);
    EXPECT_EQ(two.frameTicks, 4);
    // The resend time is ten frames in each edition: 50 / 5 and 40 / 4.
    EXPECT_EQ(main2x.handshakeResendTicks, 50);
    EXPECT_EQ(second2x.handshakeResendTicks, 40);
    EXPECT_EQ(two.handshakeResendTicks, 40);
    EXPECT_FALSE(main2x.menuHasNetwork);
    EXPECT_FALSE(second2x.menuHasNetwork);
    EXPECT_TRUE(two.menuHasNetwork);
    EXPECT_STREQ(main2x.restartItemText, "Return to Demonstration");
    EXPECT_STREQ(two.restartItemText, "Restart game");
    EXPECT_STREQ(two.handicap1PText, "Handy Cap 1P");
    EXPECT_STREQ(second2x.handicap2PText, "Handicap 2P");
    EXPECT_EQ(main2x.titleExtraPicture, -1);
    EXPECT_EQ(second2x.titleExtraPicture, 13);
    EXPECT_EQ(second2x.titleExtraX, 232);
    EXPECT_EQ(second2x.titleExtraY, 82);
    EXPECT_EQ(two.titleExtraPicture, -1);
    EXPECT_EQ(main2x.noticeLineY, 212);
    EXPECT_EQ(second2x.noticeLineY, 212);
    EXPECT_EQ(two.noticeLineY, 208);
    EXPECT_STREQ(main2x.aboutVersionLine, "Zindle 2X Windows 95 Ver.1.0");
    EXPECT_STREQ(two.aboutVersionLine, "Zindle 2 Windows 95 Ver.1.0");
    EXPECT_STRNE(main2x.aboutPublisherLine, second2x.aboutPublisherLine);
    EXPECT_STREQ(main2x.staffRollTitle, "ZINDLE 2X STAFF");
    EXPECT_STREQ(two.staffRollTitle, "ZINDLE 2 STAFF");
    EXPECT_STREQ(main2x.networkErrorText, "Network ERROR");
    EXPECT_STREQ(second2x.networkLostText, "Network disconnected");
    // The comparison is byte by byte, so this file and the table must be compiled with the same
    // text encoding.
    EXPECT_STREQ(two.networkErrorText, "DirectPlayの初期化に失敗しました");
    EXPECT_STREQ(two.networkLostText, "対戦プレイヤーが抜けました。ｼﾞﾝﾄﾞﾙ２を終了します");
    // FRAME_TICKS must follow the edition this program is built as, whichever of the three that
    // is.
    EXPECT_EQ(FRAME_TICKS, kEdition.frameTicks);
}
