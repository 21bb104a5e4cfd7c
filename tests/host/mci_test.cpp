/*
 * Drives the CD audio device through the host's MCI calls, with a folder of track files standing
 * in for the disc. The fixture makes a window whose procedure stores notifications in the shared
 * notices list, and the tests read that list to learn how playing ended. A notification arrives
 * through the message queue, so a test has to pump after playing or stopping before it looks.
 * Helpers open a device, ask its status and play one whole track.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/clock.h"
#include "host/mci.h"
#include "mci_hooks.h"
#include "queue.h"
#include "settings.h"
#include "support/test_dir.h"

namespace {

using host::MciError;
using host::MciFlags;

struct Notice {
    host::WParam code;
    host::LParam device;
};
std::vector<Notice> notices;

// The notification carries its outcome code in w and the device id in l. Other messages are
// answered with 0 and leave no trace.
host::LResult noticeProc(host::WindowHandle, std::uint32_t message, host::WParam w, host::LParam l) {
    if (message == host::MM_MCINOTIFY) notices.push_back({w, l});
    return 0;
}

// A disc of two tracks (2 and 3) copied from the generated CD.
struct Mci : ::testing::Test {
    // notices is a global and outlives a single test, so it is emptied here. The class must be
    // registered before the window is created, and both come after the reset of the window state.
    void SetUp() override {
        host::detail::resetWindowState();
        notices.clear();
        host::registerClass({"MciTest", noticeProc, 0, 0, ""});
        window = host::createWindow("MciTest", "MciTest", host::WS_POPUP, 0, 0, 640, 480);
        disc = makeTestDir("mci");
        std::filesystem::copy_file(ZINDLE_BIN_DIR "/CD/track12.ogg", disc + "/track02.ogg");
        std::filesystem::copy_file(ZINDLE_BIN_DIR "/CD/track21.ogg", disc + "/track03.ogg");
        host::detail::setCdFolder(disc);
        // Track 2's length is read from the file itself, so the tests hold no fixed playing time.
        lengthMs = host::detail::trackLengthMs(disc + "/track02.ogg");
        ASSERT_GT(lengthMs, 1000u);
    }
    void TearDown() override {
        // The CD folder is state outside the fixture. Left set, it would carry over into the next
        // test.
        host::detail::setCdFolder("");
        host::detail::resetWindowState();
    }

    host::MciDeviceId open() {
        host::MciOpenParms p;
        p.deviceType = "cdaudio";
        EXPECT_EQ(host::mciOpen(MciFlags::MCI_OPEN_TYPE, p), MciError::None);
        // The time format is set right after opening because the tests build and compare positions
        // as packed track, minute, second and frame.
        EXPECT_EQ(host::mciSetTimeFormat(p.deviceId, MciFlags::MCI_SET_TIME_FORMAT, host::MciTimeFormat::MCI_FORMAT_TMSF),
                  MciError::None);
        return p.deviceId;
    }
    std::uint32_t status(host::MciDeviceId id, host::MciStatusItem item, std::uint32_t track = 0) {
        host::MciStatusParms s;
        s.item = item;
        s.track = track;
        // Track 0 stands for no track: the MCI_TRACK flag is then left out and the question is
        // about the device as a whole.
        EXPECT_EQ(host::mciStatus(id, MciFlags::MCI_STATUS_ITEM | (track ? MciFlags::MCI_TRACK : MciFlags::None), s),
                  MciError::None);
        return s.returnValue;
    }
    void play(host::MciDeviceId id, std::uint32_t track) {
        host::MciPlayParms p;
        p.callback = window;
        p.from = host::makeTmsf(track, 0, 0, 0);
        const std::uint32_t len = status(id, host::MciStatusItem::MCI_STATUS_LENGTH, track);
        // The length comes back with minutes in the low byte, then seconds, then frames. A length
        // of 0x0A1E01 is 1 minute, 30 seconds and 10 frames, so track 2 would play up to
        // makeTmsf(2, 1, 30, 10).
        p.to = host::makeTmsf(track, len & 0xFF, (len >> 8) & 0xFF, (len >> 16) & 0xFF);
        ASSERT_EQ(host::mciPlay(id, MciFlags::MCI_NOTIFY | MciFlags::MCI_FROM | MciFlags::MCI_TO, p), MciError::None);
    }
    // Lets virtual time pass while the queue is pumped and dispatched.
    static void pump(std::uint64_t ms) {
        const std::uint64_t end = host::millis() + ms;
        host::Message m;
        while (host::millis() < end) {
            if (host::peekMessage(m)) host::dispatchMessage(m);
        }
    }

    host::WindowHandle window = 0;
    std::string disc;
    std::uint32_t lengthMs = 0;
};

}  // namespace

TEST_F(Mci, ATrackPlaysToItsEndThenTheHeadIsOnTheNextTrack) {
    const auto id = open();
    const std::uint32_t len = status(id, host::MciStatusItem::MCI_STATUS_LENGTH, 2);
    // At 75 frames a second a minute has 4500 frames: 1:30:10 gives 4500 + 2250 + 10 = 6760. One
    // frame lasts about 13.3 ms, so the tolerance of 14 ms below allows for rounding to a whole
    // frame.
    const std::uint32_t frames = (len & 0xFF) * 4500 + ((len >> 8) & 0xFF) * 75 + ((len >> 16) & 0xFF);
    EXPECT_NEAR(frames * 1000.0 / 75, lengthMs, 14);
    // Three, though the folder holds two files: the data track counts as track 1.
    EXPECT_EQ(status(id, host::MciStatusItem::MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    play(id, 2);
    pump(lengthMs / 2);
    // The track number is the low byte of a packed position.
    EXPECT_EQ(status(id, host::MciStatusItem::MCI_STATUS_POSITION) & 0xFF, 2u);
    EXPECT_TRUE(notices.empty());
    // The extra 50 ms make up for the millisecond that halving an odd length loses and for
    // rounding to frames, so the end is surely passed.
    pump(lengthMs / 2 + 50);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code, host::MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(notices[0].device, static_cast<host::LParam>(id));
    EXPECT_EQ(status(id, host::MciStatusItem::MCI_STATUS_POSITION), host::makeTmsf(3, 0, 0, 0));
    EXPECT_EQ(status(id, host::MciStatusItem::MCI_STATUS_MODE), host::MCI_MODE_STOP);
    EXPECT_EQ(host::mciClose(id, MciFlags::MCI_WAIT), MciError::None);
}

TEST_F(Mci, StopAbortsAndIdsAreNeverReused) {
    const auto first = open();
    play(first, 3);
    pump(100);
    EXPECT_EQ(host::mciStop(first, MciFlags::MCI_WAIT), MciError::None);
    host::mciClose(first, MciFlags::MCI_WAIT);
    // The notice of the abort is handed over by the queue. Exactly one may come: closing after the
    // stop must not add another.
    pump(10);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code, host::MCI_NOTIFY_ABORTED);
    EXPECT_EQ(notices[0].device, static_cast<host::LParam>(first));
    const auto second = open();
    // A closed device's id is not given out again; the next one is larger.
    EXPECT_GT(second, first);
    // The closed device answers nothing any more.
    host::MciStatusParms s;
    s.item = host::MciStatusItem::MCI_STATUS_POSITION;
    EXPECT_EQ(host::mciStatus(first, MciFlags::MCI_STATUS_ITEM, s), MciError::MCIERR_INVALID_DEVICE_ID);
    // The data track does not play.
    host::MciPlayParms p;
    p.from = host::makeTmsf(1, 0, 0, 0);
    EXPECT_NE(host::mciPlay(second, MciFlags::MCI_FROM, p), MciError::None);
    host::mciClose(second, MciFlags::None);
}

TEST_F(Mci, OpenFailsWithoutADisc) {
    const std::string empty = makeTestDir("mci");
    struct Case { std::string folder; const char* fault; };
    // Three ways to have no disc: a folder that does not exist, one without tracks, and the good
    // disc with the no-cd fault switched on.
    const Case cases[] = {{empty + "/missing", ""}, {empty, ""}, {disc, "no-cd"}};
    for (const auto& c : cases) {
        host::detail::setCdFolder(c.folder);
        setenv("ZINDLE_FAULT", c.fault, 1);
        // The environment variable takes effect through this reload, so it has to follow setenv
        // and come before the open.
        host::detail::reloadSettings();
        host::MciOpenParms p;
        p.deviceType = "cdaudio";
        const MciError e = host::mciOpen(MciFlags::MCI_OPEN_TYPE, p);
        EXPECT_EQ(e, MciError::MCIERR_DEVICE_NOT_READY) << c.folder << " " << c.fault;
        EXPECT_EQ(p.deviceId, 0u);
        std::string text;
        EXPECT_TRUE(host::mciGetErrorString(e, text));
        EXPECT_FALSE(text.empty());
    }
    // The fault is removed and the settings are read again, or the open below would still fail.
    unsetenv("ZINDLE_FAULT");
    host::detail::reloadSettings();
    host::detail::setCdFolder(disc);
    std::string id;
    // The text command opens the same kind of device and writes its id into the string. A caller
    // that wants no answer passes nullptr, as the close does.
    EXPECT_EQ(host::mciSendString("open cdaudio", &id), MciError::None);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(host::mciSendString("close cdaudio", nullptr), MciError::None);
}

// Track files that are there but cannot be read are named in the error's text: a folder of nothing
// but damaged files does not open, and a damaged track among good ones does not play.
TEST_F(Mci, ADamagedTrackFileIsNamed) {
    const std::string damaged = makeTestDir("mci");
    {
        // Two kinds of damage: a file of no bytes, and one that starts with OggS but holds no Ogg
        // data after it.
        std::FILE* f = std::fopen((damaged + "/track02.ogg").c_str(), "wb");
        std::fclose(f);  // empty
        f = std::fopen((damaged + "/track03.ogg").c_str(), "wb");
        std::fputs("OggS but not really", f);
        std::fclose(f);
    }
    host::detail::setCdFolder(damaged);
    host::MciOpenParms p;
    p.deviceType = "cdaudio";
    const MciError e = host::mciOpen(MciFlags::MCI_OPEN_TYPE, p);
    // A folder with unreadable tracks gives another error than an empty one, which reports
    // MCIERR_DEVICE_NOT_READY.
    EXPECT_EQ(e, MciError::MCIERR_FILE_READ);
    std::string text;
    EXPECT_TRUE(host::mciGetErrorString(e, text));
    EXPECT_NE(text.find(damaged + "/track02.ogg"), std::string::npos) << text;

    // A good track 2 and a damaged track 3.
    std::filesystem::copy_file(disc + "/track02.ogg", damaged + "/track02.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    // The folder is not set again: opening looks at the files as they are now, and one readable
    // track is enough.
    const host::MciDeviceId id = open();
    host::MciPlayParms play;
    play.from = host::makeTmsf(3, 0, 0, 0);
    const MciError playError = host::mciPlay(id, MciFlags::MCI_FROM, play);
    EXPECT_EQ(playError, MciError::MCIERR_FILE_READ);
    EXPECT_TRUE(host::mciGetErrorString(playError, text));
    EXPECT_NE(text.find(damaged + "/track03.ogg"), std::string::npos) << text;
    // The failed play leaves the device usable, so the good track still plays on the same id.
    play.from = host::makeTmsf(2, 0, 0, 0);
    EXPECT_EQ(host::mciPlay(id, MciFlags::MCI_FROM, play), MciError::None);
    host::mciClose(id, MciFlags::None);
}
