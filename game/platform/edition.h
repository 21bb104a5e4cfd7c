// The three editions built from one source. Every difference between them is a field of this table;
// the build picks one with ZINDLE_EDITION (0 the main "2X" edition, 1 the second publisher's "2X"
// edition, 2 the "2" edition).
#pragma once

#ifndef ZINDLE_EDITION
#define ZINDLE_EDITION 0
#endif

struct EditionInfo {
    const char* name;               // "2X" or "2"
    const char* boxCaption;         // the start-up boxes: "Zindle 2X"
    const char* windowName;         // window class, caption and full-screen box caption: "Zindle2X"
    int frameTicks;                 // FRAME_TICKS: 5, or 4
    int handshakeResendTicks;       // the network handshake's resend period: 50, or 40
    bool menuHasNetwork;            // the pause menu lists "Network" (40003)
    const char* restartItemText;    // menu item 40004
    const char* handicap1PText;     // the handicap popups
    const char* handicap2PText;
    const char* aboutItemText;      // the About popup's item 40031
    int titleExtraPicture;          // drawn on the title screen in phase 7, or -1
    int titleExtraX, titleExtraY;
    int noticeLineY;                // the title screen's notice line
    const char* aboutVersionLine;   // the About box
    const char* aboutPublisherLine;
    const char* aboutMakerLine;
    const char* staffRollTitle;     // the puzzle staff roll's first line
    const char* networkErrorText;   // DirectPlay could not be set up
    const char* networkLostText;    // the peer left during a game
};

inline constexpr EditionInfo kEditions[3] = {
    {"2X", "Zindle 2X", "Zindle2X", 5, 50, false, "Return to Demonstration", "Handicap 1P", "Handicap 2P",
     "&Zindle 2X", -1, 0, 0, 212, "Zindle 2X Windows 95 Ver.1.0", "Published by Quillstone",
     "Made by the Zindle 2X team", "ZINDLE 2X STAFF", "Network ERROR", "Network disconnected"},
    {"2X", "Zindle 2X", "Zindle2X", 4, 40, false, "Return to Demonstration", "Handicap 1P", "Handicap 2P",
     "&Zindle 2X", 13, 232, 82, 212, "Zindle 2X Windows 95 Ver.1.0", "Published by Harbourlight Interactive",
     "Made by the Zindle 2X team", "ZINDLE 2X STAFF", "Network ERROR", "Network disconnected"},
    {"2", "Zindle 2", "Zindle2", 4, 40, true, "Restart game", "Handy Cap 1P", "Handy Cap 2P", "(&Z)Zindle 2", -1, 0,
     0, 208, "Zindle 2 Windows 95 Ver.1.0", "Published by Quillstone", "Made by the Zindle 2 team",
     "ZINDLE 2 STAFF", "DirectPlayの初期化に失敗しました",
     "対戦プレイヤーが抜けました。ｼﾞﾝﾄﾞﾙ２を終了します"},
};

static_assert(ZINDLE_EDITION >= 0 && ZINDLE_EDITION <= 2, "ZINDLE_EDITION is 0, 1 or 2");

inline constexpr const EditionInfo& kEdition = kEditions[ZINDLE_EDITION];

// The frame step of every paced loop, in ticks of 16 ms.
inline constexpr int FRAME_TICKS = kEdition.frameTicks;
