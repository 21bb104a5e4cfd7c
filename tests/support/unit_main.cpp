// The unit suite's main: every test starts from the state of a fresh process, whatever ran before
// it, so the binary passes whole and in any order. A listener puts back, before each test, the
// ZINDLE_ environment the process began with, the host's objects (settings, backend and its clock,
// queues and windows, trace) and the game's globals as the program starts with them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "backend.h"
#include "host/clock.h"
#include "netplay/dialogs.h"
#include "netplay/session.h"
#include "netplay/transport.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/options.h"
#include "platform/pause.h"
#include "platform/peer_link.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/window_proc.h"
#include "flow/game_over.h"
#include "flow/puzzle_mode.h"
#include "flow/round_events.h"
#include "flow/route_map.h"
#include "play/aim.h"
#include "play/ceiling.h"
#include "play/drawing.h"
#include "play/match.h"
#include "play/objects.h"
#include "play/play_trace.h"
#include "play/player.h"
#include "play/stage_map.h"
#include "queue.h"
#include "settings.h"
#include "trace.h"

extern char** environ;

namespace {

// The bytes of plain globals as the process started, written back on demand.
class PlainGlobals {
  public:
    // Stores the global's address and a copy of its present bytes. The value that comes back later
    // is therefore the one at the time of this call, and the global must live as long as this
    // object.
    template <typename T>
    void keep(T& global) {
        // Copying bytes over an object is valid for trivially copyable types. With one that owns
        // memory, such as a string, the old bytes could bring back a pointer to a buffer already
        // freed; globals of that sort are reset by hand in OnTestStart.
        static_assert(std::is_trivially_copyable_v<T>, "only plain globals are copied back");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&global);
        // T is deduced from a reference, so an array arrives with its full type and sizeof(T)
        // covers its elements: an array of ten 4-byte integers is kept as 40 bytes.
        kept_.push_back({&global, std::vector<unsigned char>(bytes, bytes + sizeof(T))});
    }
    void restore() const {
        // The copy is shallow: a pointer among the globals gets its old address back, but what it
        // points to is not touched.
        for (const auto& k : kept_) std::memcpy(k.address, k.bytes.data(), k.bytes.size());
    }

  private:
    struct Kept {
        void* address;
        std::vector<unsigned char> bytes;
    };
    std::vector<Kept> kept_;
};

// Splits at the first "=", so "ZINDLE_A=b=c" gives the name ZINDLE_A and the value "b=c". The map
// holds copies, which stay valid when the environment is changed later.
std::map<std::string, std::string> zindleEnvironment() {
    std::map<std::string, std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const auto eq = kv.find('=');
        if (eq != std::string::npos && kv.compare(0, 7, "ZINDLE_") == 0) out[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    return out;
}

// Takes one snapshot when it is constructed and replays it before each test. A new global that
// tests can change has to be added here, or its value carries over into the next test: a plain one
// to the list in the constructor, one that owns memory to OnTestStart.
class FreshState : public ::testing::EmptyTestEventListener {
  public:
    // The environment is read after main has supplied a default for ZINDLE_HOST, so that setting
    // is part of what a test gets back.
    FreshState() : environment_(zindleEnvironment()) {
        // flow/
        globals_.keep(roundTextObjects);
        // The order of these calls does not matter, since an entry writes back its own bytes and
        // nothing else. The grouping follows the directories of the headers.
        globals_.keep(routeNode);
        globals_.keep(routeChoice);
        globals_.keep(stageInRound);
        globals_.keep(roundBackgrounds);
        globals_.keep(centreAnimType);
        globals_.keep(centreAnimStart);
        // platform/
        globals_.keep(soundEffects);
        globals_.keep(lastSound);
        globals_.keep(peerLink);
        globals_.keep(pauseMenu);
        globals_.keep(pauseStartedHere);
        globals_.keep(rndtable);
        globals_.keep(keyState);
        globals_.keep(keyStatePage);
        globals_.keep(commandCode);
        globals_.keep(inputSeen);
        globals_.keep(skipPauseKey);
        globals_.keep(enterLatch);
        globals_.keep(joyButtonLatch);
        globals_.keep(joyPauseLatch);
        globals_.keep(joyPausePressed);
        globals_.keep(joyPauseIgnored);
        globals_.keep(joystick1Present);
        globals_.keep(joystick2Present);
        globals_.keep(inputDeviceCount);
        globals_.keep(currentInputDevice);
        globals_.keep(pictureCount);
        globals_.keep(pictureBatchBytes);
        globals_.keep(typedChars);
        globals_.keep(typedCount);
        globals_.keep(aimGuide1P);
        globals_.keep(aimGuide2P);
        globals_.keep(menuGameStart);
        globals_.keep(menuNetwork);
        globals_.keep(menuReturnToDemo);
        globals_.keep(mouseX);
        // mouseMoves only grows: the mouse aim keeps the count it saw at a round's start, and a
        // count put back could match it again.
        globals_.keep(musicPlaying);
        globals_.keep(musicIndex);
        globals_.keep(musicLoop);
        globals_.keep(cdDevice);
        globals_.keep(options);
        globals_.keep(joystick1On);
        globals_.keep(joystick2On);
        globals_.keep(backBuffer);
        globals_.keep(flipEnabled);
        globals_.keep(keepOrigin);
        globals_.keep(roundNumber);
        globals_.keep(gameMode);
        globals_.keep(course);
        globals_.keep(playMode);
        globals_.keep(credits);
        globals_.keep(matchPoint);
        globals_.keep(playLevel);
        globals_.keep(roundResult);
        globals_.keep(roundOver);
        globals_.keep(continueOffer);
        globals_.keep(gamePlaying);
        globals_.keep(attractMode);
        globals_.keep(paused);
        globals_.keep(soundOn);
        globals_.keep(musicOn);
        globals_.keep(cdRepeat);
        globals_.keep(appInstance);
        globals_.keep(lobbyLaunch);
        globals_.keep(mainWindow);
        globals_.keep(screenRect);
        globals_.keep(displayRect);
        // play/
        globals_.keep(aimPhase);
        globals_.keep(aimTarget);
        globals_.keep(testAngle);
        globals_.keep(candidateAngles);
        globals_.keep(candidateCount);
        globals_.keep(randomAim);
        globals_.keep(highestLandingY);
        globals_.keep(highestLandingAngle);
        globals_.keep(matchLandingY);
        globals_.keep(matchLandingAngle);
        globals_.keep(machineBobY);
        globals_.keep(bubbleObjects);
        globals_.keep(stageMap);
        globals_.keep(stageBackground);
        globals_.keep(stageFrame);
        globals_.keep(stageMusic);
        globals_.keep(extraShotsStage);
        globals_.keep(players);
        globals_.keep(currentPlayer);
        globals_.keep(fieldLayout);
        globals_.keep(fieldMinCol);
        globals_.keep(fieldMaxCol);
        globals_.keep(fieldMinRow);
        globals_.keep(fieldMaxRow);
        globals_.keep(visitedCells);
        globals_.keep(floodColour);
        globals_.keep(matchList);
        globals_.keep(matchCount);
        globals_.keep(playTrace);
        // netplay/
        globals_.keep(netMessageFlag);
        globals_.keep(netFrameReady);
        globals_.keep(netHandshakeOpen);
        globals_.keep(sendBuffer);
        globals_.keep(receiveBuffer);
        globals_.keep(sessionDesc);
        globals_.keep(sessionName);
        globals_.keep(KeyBuf);
        globals_.keep(my_data);
        globals_.keep(peerPresent);
        globals_.keep(isHost);
        globals_.keep(ownPlayerId);
        globals_.keep(peerPlayerId);
    }

    // GoogleTest calls this before it constructs the test's fixture, so a fixture's constructor
    // and SetUp see the fresh state and may change it. SetUpTestSuite has already run by then, and
    // what it put into these globals or ZINDLE_ variables is reset here. The steps go from the
    // game's objects to the plain globals, the environment and finally the host.
    void OnTestStart(const ::testing::TestInfo&) override {
        // The game's objects first: they may still hold host objects of the old backend.
        directPlay.reset();
        // The surfaces are released before directDraw, because DirectDraw surfaces belong to the
        // object that created them.
        directSound.reset();
        keepSurface.reset();
        workSurface.reset();
        primarySurface.reset();
        directDraw.reset();
        // These containers manage memory of their own, so they cannot be part of the byte snapshot
        // and are emptied instead.
        sprites.clear();
        pictureIndex.clear();
        programDir.clear();
        // Runs after the objects above are released, so that their clean-up still finds the plain
        // globals as the last test left them and cannot alter the restored values.
        globals_.restore();
        // Follows restore() so that the bytes put back do not overwrite what it sets.
        resetRandom();

        // Loops over a copy of the variables, so unsetenv can change environ meanwhile. This
        // removes names that were added since the start; the loop below puts back those that were
        // changed or removed.
        for (const auto& [name, value] : zindleEnvironment()) {
            if (!environment_.count(name)) unsetenv(name.c_str());
        }
        for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
        // The host's part comes after the environment is back. Done earlier, settings read from
        // ZINDLE_ variables would still be those of the previous test.
        host::detail::reloadSettings();
        // Drops a tap that a test may have left installed, which would otherwise stay in place
        // during the tests after it.
        host::detail::setTraceTap(nullptr);
        host::detail::resetWindowState();
        host::detail::resetBackend();
        host::setClockOrigin(0);
    }

  private:
    std::map<std::string, std::string> environment_;
    PlainGlobals globals_;
};

}  // namespace

// The order here matters. ZINDLE_HOST gets its default first, with a final 0 that keeps a value
// given from outside, and FreshState is constructed after that so its snapshot contains it. Static
// initialisers have run by then, so the globals are captured with their initialised values.
int main(int argc, char** argv) {
    // Unit tests never open a window or an audio device.
    setenv("ZINDLE_HOST", "headless", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    // The listener list owns the FreshState appended above and deletes it, so nothing here frees
    // it.
    return RUN_ALL_TESTS();
}
