/*
 * Drives the CD music code against a generated disc and checks the commands it sends, read back
 * from the trace. The fixture sets up a window whose procedure hands the device's end notices to
 * onCdNotify, and a tap that gathers the "music" and "box" trace lines in one shared list. Notices
 * arrive only while messages are pumped, so a test that waits for a track to end must call pump.
 * Each test clears the list just before the step it checks, because status queries are traced as
 * well as playback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "audio_backend.h"
#include "host/clock.h"
#include "mci_hooks.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/startup.h"
#include "queue.h"
#include "settings.h"
#include "trace.h"

namespace {

std::vector<std::string> traced;
void tap(const std::string& line) {
    if (line.rfind("music ", 0) == 0 || line.rfind("box ", 0) == 0) traced.push_back(line);
}

host::LResult cdProc(host::WindowHandle, std::uint32_t message, host::WParam w, host::LParam l) {
    return message == host::MM_MCINOTIFY ? onCdNotify(w, l) : 0;
}

// The generated disc, a main window whose procedure passes the CD's notifications on, music on.
struct Music : ::testing::Test {
    // The window comes before any playback because the notices reach onCdNotify through its
    // procedure. The tap goes in last, after the list is emptied, so a test starts with no lines
    // from the set-up.
    void SetUp() override {
        host::detail::resetWindowState();
        host::registerClass({"MusicTest", cdProc, 0, 0, ""});
        mainWindow = host::createWindow("MusicTest", "MusicTest", host::WS_POPUP, 0, 0, 640, 480);
        host::detail::setCdFolder(ZINDLE_BIN_DIR "/CD");
        musicOn = 1;
        cdRepeat = 0;
        traced.clear();
        host::detail::setTraceTap(tap);
    }
    void TearDown() override {
        host::detail::failMciCommand("");
        stopCd();
        host::detail::setTraceTap(nullptr);
        host::detail::setCdFolder("");
        host::detail::resetWindowState();
        mainWindow = 0;
        musicOn = 0;
        cdRepeat = 0;
    }
    static std::uint32_t lengthMs(int track) {
        char name[32];
        std::snprintf(name, sizeof name, "/CD/track%02d.ogg", track);
        return host::detail::trackLengthMs(std::string(ZINDLE_BIN_DIR) + name);
    }
    // Lets the music play on for a while, the way the game's waits do.
    static void pump(std::uint64_t ms) {
        // Polls until the clock passes the end time instead of sleeping: the message that reports
        // a track's end has to be dispatched for the repeat or the close to happen.
        const std::uint64_t end = host::millis() + ms;
        while (host::millis() < end) pumpMessage();
    }
    // Builds a trace line as the music code writes it, for example "music play 12". The number is
    // 0 for commands that carry no track, such as the open.
    static std::string cmd(const char* c, int track) { return std::string("music ") + c + " " + std::to_string(track); }
};

}  // namespace

TEST_F(Music, EveryIndexPlaysItsTrackFromStartToEnd) {
    // The position is the music index and the value the disc track: index 4 plays track 11, and
    // indices 10 and 13 share track 13. The order is not regular, so the table is written out here
    // to check the game's own.
    const int tracks[MUSIC_PIECES] = {2, 3, 4, 5, 11, 9, 10, 6, 7, 12, 13, 14, 15, 13, 14, 15, 16, 17, 18, 8, 21};
    int previous = 0;
    for (int index = 0; index < MUSIC_PIECES; ++index) {
        traced.clear();
        playMusic(index, index % 2);
        const int t = tracks[index];
        std::vector<std::string> want;
        // From the second piece on, the old one is stopped and its device closed before the new
        // open. Going from index 0 to 1 gives stop 2, close 0, open 0, set 0, status 3, play 3.
        if (previous) want = {cmd("stop", previous), cmd("close", 0)};
        for (const auto& c : {cmd("open", 0), cmd("set", 0), cmd("status", t), cmd("play", t)}) want.push_back(c);
        // Compared before isMusicPlaying is called, since that sends a status command of its own
        // and would lengthen the list.
        EXPECT_EQ(traced, want) << "index " << index;
        EXPECT_NE(cdDevice, 0u);
        EXPECT_EQ(musicIndex, index);
        EXPECT_EQ(musicLoop, index % 2);
        EXPECT_TRUE(isMusicPlaying(0)) << "index " << index;
        EXPECT_EQ(getCdTrack(), t);
        previous = t;
    }
    stopMusic(1);  // not the CD's channel
    EXPECT_TRUE(isMusicPlaying(0));
    stopMusic(0);
    EXPECT_FALSE(isMusicPlaying(0));
    EXPECT_EQ(cdDevice, 0u);
}

TEST_F(Music, TheEndOfATrackRepeatsOnlyALoopWithCdRepeat) {
    struct Case { int loop, repeat; bool again; };
    const Case cases[] = {{0, 0, false}, {0, 1, false}, {1, 0, false}, {1, 1, true}};
    const std::uint32_t len = lengthMs(12);
    for (const auto& c : cases) {
        cdRepeat = c.repeat;
        playMusic(9, c.loop);  // track 12, a few seconds
        // Kept so that a repeat can be told from a track that merely went on: a repeat opens a new
        // device with another id.
        const host::MciDeviceId first = cdDevice;
        pump(len / 2);
        EXPECT_TRUE(isMusicPlaying(0));
        traced.clear();
        // Both halves together run 100 ms past the track's end, enough for one end notice but not
        // for a second pass, so exactly one new play is expected.
        pump(len / 2 + 100);
        EXPECT_EQ(isMusicPlaying(0), c.again) << c.loop << c.repeat;
        EXPECT_EQ(musicPlaying, c.again ? 1 : 0);
        if (c.again) {
            EXPECT_NE(cdDevice, 0u);
            EXPECT_NE(cdDevice, first);
            EXPECT_EQ(std::count(traced.begin(), traced.end(), cmd("play", 12)), 1);
            // A late notice for the device that ended touches the new one not at all.
            onCdNotify(host::MCI_NOTIFY_SUCCESSFUL, static_cast<host::LParam>(first));
            EXPECT_TRUE(isMusicPlaying(0));
        } else {
            EXPECT_EQ(cdDevice, 0u);
            // The isMusicPlaying call above added nothing here: with the device already closed
            // there is no position to ask for.
            EXPECT_EQ(traced, (std::vector<std::string>{cmd("stop", 0), cmd("close", 0)}));
        }
        stopCd();
    }
}

// What the CD's output is asked to do, as "start <file>[ loop]" and "stop".
struct TrackOutput : host::detail::AudioBackend {
    std::vector<std::string> calls;
    bool open() override { return true; }
    void close() override {}
    int addSamples(const host::detail::PcmFormat&, const std::uint8_t*, std::size_t) override { return 1; }
    void updateSamples(int, const std::uint8_t*, std::size_t) override {}
    void releaseSamples(int) override {}
    int addChannel() override { return 1; }
    void releaseChannel(int) override {}
    void startChannel(int, int, std::uint32_t, bool) override {}
    void stopChannel(int) override {}
    bool channelPlaying(int) override { return false; }
    void startTrack(const std::string& path, std::uint32_t, std::uint64_t, bool loop) override {
        // Keeps only the file name, so the expected calls do not depend on where the disc folder
        // lies.
        calls.push_back("start " + path.substr(path.rfind('/') + 1) + (loop ? " loop" : ""));
    }
    void stopTrack() override { calls.push_back("stop"); }
    // Hands over the calls and leaves the list empty, so each check sees just what came after the
    // one before it.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

TEST_F(Music, ARepeatedLoopKeepsItsSoundRunningAcrossTheJoin) {
    TrackOutput out;
    host::detail::setTrackOutput(&out);
    using Calls = std::vector<std::string>;
    const std::uint32_t len = lengthMs(12);
    cdRepeat = 1;

    // The repeat's stop, close, open and play take over the sound running on: it never stops.
    playMusic(9, 1);
    EXPECT_EQ(out.take(), Calls{"start track12.ogg loop"});
    traced.clear();
    // Passes two joins, at len and 2 * len. The trace shows a play for each, while the output
    // below hears of neither.
    pump(2 * len + 100);
    EXPECT_EQ(std::count(traced.begin(), traced.end(), cmd("play", 12)), 2);
    EXPECT_EQ(out.take(), Calls{});
    EXPECT_TRUE(isMusicPlaying(0));

    // Played once: what ran on past the end stops soon after the stop and close, and the track
    // stops at its end from then on.
    playMusic(9, 0);
    // The loop flag given to the output is not playMusic's loop argument. This piece is asked for
    // once, yet its sound starts looping because the end before it was answered by playing on.
    EXPECT_EQ(out.take(), (Calls{"stop", "start track12.ogg loop"}));
    pump(len + 60);
    EXPECT_EQ(out.take(), Calls{"stop"});
    EXPECT_FALSE(isMusicPlaying(0));
    // A full second without a new piece lets the end count as unanswered, so the next start comes
    // without the loop flag. Further down, a replay only about 60 ms after the end brings the flag
    // back.
    pump(1000);
    playMusic(9, 0);
    pump(len + 60);
    EXPECT_EQ(out.take(), (Calls{"start track12.ogg", "stop"}));

    // Played again from its start right after its end, it runs on again.
    playMusic(9, 1);
    pump(2 * len);
    EXPECT_EQ(out.take(), Calls{"start track12.ogg loop"});

    // Another piece in answer to the end stops the run-on before it starts.
    playMusic(4, 0);
    EXPECT_EQ(out.take(), (Calls{"stop", "start track11.ogg loop"}));
    stopCd();
    // The output is a local object, so it must be detached before the test returns: the fixture's
    // TearDown calls stopCd once more after that.
    host::detail::setTrackOutput(nullptr);
}

TEST_F(Music, MusicOffSendsNothingAndRemembersThePiece) {
    musicOn = 0;
    playMusic(12, 0);
    EXPECT_TRUE(traced.empty());
    EXPECT_EQ(musicPlaying, 1);
    EXPECT_EQ(musicIndex, 12);
    EXPECT_EQ(musicLoop, 0);
    EXPECT_FALSE(isMusicPlaying(0));
    stopCd();
    EXPECT_TRUE(traced.empty());
    // An index off the table is remembered too, and plays nothing even with music on.
    musicOn = 1;
    // The table ends at MUSIC_PIECES - 1, so 25 has no track. The call returns 0 and sends no
    // command, but the index is still stored.
    EXPECT_EQ(playCdTrack(25, 1), 0);
    EXPECT_EQ(musicIndex, 25);
    EXPECT_TRUE(traced.empty());
    EXPECT_FALSE(isMusicPlaying(0));
}

TEST_F(Music, AFailingStepShowsItsBoxOnceAndClosesTheDevice) {
    struct Case { const char* command; const char* caption; bool closes; };
    // A failed open leaves no device, so no close may follow it. The later steps fail with the
    // device open, so the close must be the last line traced, after the box.
    const Case cases[] = {{"open", "CD Open Error", false},
                          {"set", "Time set Error", true},
                          {"status", "Time length get Error", true},
                          {"play", "CD Play Error", true}};
    for (const auto& c : cases) {
        host::detail::failMciCommand(c.command);
        traced.clear();
        EXPECT_EQ(playCdTrack(0, 1), 0);
        host::detail::failMciCommand("");
        int boxes = 0;
        for (const auto& l : traced) {
            if (l.rfind("box ", 0) == 0) {
                ++boxes;
                // Matches the caption and the quote that opens the message, but not the message
                // text itself.
                EXPECT_EQ(l.rfind(std::string("box \"") + c.caption + "\" \"", 0), 0u) << l;
            }
        }
        EXPECT_EQ(boxes, 1) << c.command;
        EXPECT_EQ(cdDevice, 0u) << c.command;
        EXPECT_EQ(traced.back() == cmd("close", 0), c.closes) << c.command;
        EXPECT_FALSE(isMusicPlaying(0));
    }
    // Reading the position of a device that fails: its box, and the device is given up.
    playMusic(0, 1);
    host::detail::failMciCommand("status");
    traced.clear();
    EXPECT_FALSE(isMusicPlaying(0));
    // Stops here on a wrong count, since the lines below index into the list. The close carries
    // track 2, unlike the closes with 0 in the other cases.
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_EQ(traced[1], cmd("status", 2));
    EXPECT_EQ(traced[2].rfind("box \"CD Get Time Error\" \"", 0), 0u) << traced[2];
    EXPECT_EQ(traced[3], cmd("close", 2));
    EXPECT_EQ(cdDevice, 0u);
}

TEST_F(Music, WithoutADiscEveryPieceAsksOnceAndTheGameGoesOn) {
    // The variable takes effect only once the settings are reloaded, so both the set and the unset
    // are followed by a reload.
    setenv("ZINDLE_FAULT", "no-cd", 1);
    host::detail::reloadSettings();
    // The repeated 5 shows that asking for the same piece again tries the disc again and shows one
    // box more, as a new piece would.
    for (int index : {4, 5, 5}) {
        traced.clear();
        playMusic(index, 1);
        ASSERT_EQ(traced.size(), 2u);
        EXPECT_EQ(traced[0], cmd("open", 0));
        EXPECT_EQ(traced[1].rfind("box \"CD Open Error\" \"", 0), 0u) << traced[1];
        EXPECT_FALSE(isMusicPlaying(0));
        pump(50);
    }
    unsetenv("ZINDLE_FAULT");
    host::detail::reloadSettings();
}
