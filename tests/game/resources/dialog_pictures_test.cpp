// The game's dialogs in the real SDL window on a virtual X display: the About boxes show the
// program's icon in every edition, and the key configuration shows its four key-set pictures.
// Each dialog is shot twice, as it is and with its pictures' resource numbers changed to ones
// the program does not have; where the two differ is what the pictures drew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "backend.h"
#include "host/dialog.h"
#include "host/window.h"
#include "platform/options.h"
#include "platform/window_proc.h"
#include "queue.h"
#include "resources/resources.h"
#include "settings.h"
#include "support/test_dir.h"
#include "support/xvfb.h"

namespace {

constexpr std::uint32_t kLookMessage = host::WM_USER + 77;

struct Shooting {
    XvfbDisplay* display = nullptr;
    host::DialogProc proc = nullptr;
    host::WindowHandle dialog = 0;
    int rounds = 0;
    Screenshot shot;
    // With a box: raised from the dialog once it is drawn, shot while it is up, then ended.
    bool withBox = false, boxAnswered = false;
    host::BoxAnswer boxAnswer = host::BoxAnswer::Cancel;
} shooting;

// Runs inside the dialog's modal loop, once a round (it posts itself again): after a few drawn
// rounds the screen is taken and the dialog ended.
host::LResult lookerProc(host::WindowHandle window, std::uint32_t message, host::WParam wParam, host::LParam lParam) {
    if (message != kLookMessage) return host::defWindowProc(window, message, wParam, lParam);
    ++shooting.rounds;
    if (shooting.withBox) {
        if (shooting.boxAnswered) {
            host::endDialog(shooting.dialog, 1);
            return 0;
        }
        host::postMessage(window, kLookMessage, 0, 0);
        if (shooting.rounds == 12) {
            // Runs the box's own modal loop, in which this keeps being called.
            shooting.boxAnswer = host::messageBox(shooting.dialog, "Same key has been assigned somewhere.",
                                                  "Zindle 2X", host::BoxButtons::Ok);
            shooting.boxAnswered = true;
        } else if (shooting.rounds == 24) {
            shooting.shot = shooting.display->screenshot();
            // The box is the dialog opened next after its owner.
            host::endDialog(shooting.dialog + 1, host::IDOK);
        }
    } else if (shooting.rounds < 12) {
        host::postMessage(window, kLookMessage, 0, 0);
    } else {
        shooting.shot = shooting.display->screenshot();
        host::endDialog(shooting.dialog, 1);
    }
    return 0;
}

host::LResult dialogProc(host::WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam lParam) {
    if (message == host::WM_INITDIALOG) shooting.dialog = dialog;
    return shooting.proc(dialog, message, wParam, lParam);
}

class DialogPictures : public testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer build leaves the real window out: the desktop's own libraries that SDL
        // loads keep memory to the end and would be reported.
        GTEST_SKIP() << "real-window test: plain build only";
#endif
        display_ = std::make_unique<XvfbDisplay>(1280, 960, false);
        ASSERT_TRUE(display_->ready());
        saved_ = std::make_unique<SavedEnvironment>(
            std::initializer_list<const char*>{"ZINDLE_HOST", "DISPLAY", "SDL_AUDIODRIVER", "SDL_RENDER_DRIVER", "ZINDLE_WINDOWED"});
        unsetenv("ZINDLE_HOST");
        unsetenv("ZINDLE_WINDOWED");
        setenv("DISPLAY", display_->name().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        host::detail::reloadSettings();
        host::detail::resetBackend();
        registerGameResources();
        host::WindowClass wc{"DialogPictures", lookerProc, 0, 101, ""};
        ASSERT_TRUE(host::registerClass(wc));
        window_ = host::createWindow("DialogPictures", "DialogPictures", host::WS_POPUP, 0, 0, 640, 480);
        ASSERT_NE(window_, 0u);
        shooting.display = display_.get();
    }
    void TearDown() override {
        host::detail::resetWindowState();
        host::detail::resetBackend();
        saved_.reset();
        host::detail::reloadSettings();
        display_.reset();
    }

    // The dialog `t` open in the window, run by `proc`, as the screen shows it.
    Screenshot shoot(const host::DialogTemplate& t, host::DialogProc proc, bool withBox = false) {
        host::registerDialogResource(t);
        shooting.proc = proc;
        shooting.rounds = 0;
        shooting.shot = {};
        shooting.withBox = withBox;
        shooting.boxAnswered = false;
        shooting.boxAnswer = host::BoxAnswer::Cancel;
        host::postMessage(window_, kLookMessage, 0, 0);
        EXPECT_EQ(host::dialogBox(0, t.id, window_, dialogProc), 1);
        if (withBox) {
            EXPECT_EQ(shooting.boxAnswer, host::BoxAnswer::Ok);
        }
        return shooting.shot;
    }

    // The box around every pixel where the dialog with its pictures differs from the dialog
    // without them, and how many pixels differ.
    Screenshot::Box pictureArea(const host::DialogTemplate& t, host::DialogProc proc, const std::string& name,
                                int& changed) {
        std::vector<host::ControlTemplate> blank(t.controls, t.controls + t.count);
        for (auto& c : blank) {
            if (c.kind == host::ControlKind::Icon || c.kind == host::ControlKind::Bitmap) c.text = "9999";
        }
        const host::DialogTemplate without{t.id, t.caption, t.x, t.y, t.cx, t.cy, blank.data(), blank.size()};
        const Screenshot plain = shoot(without, proc);
        const Screenshot shot = shoot(t, proc);
        host::registerDialogResource(t);
        if (!screenshotDir().empty()) shot.writePng(screenshotDir() + "/" + name + ".png");
        Screenshot::Box box{shot.width, shot.height, 0, 0};
        changed = 0;
        if (shot.pixels.size() != plain.pixels.size() || shot.pixels.empty()) return {};
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (shot.at(x, y) == plain.at(x, y)) continue;
                ++changed;
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
            }
        }
        return changed ? box : Screenshot::Box{};
    }

private:
    std::unique_ptr<XvfbDisplay> display_;
    std::unique_ptr<SavedEnvironment> saved_;
    host::WindowHandle window_ = 0;
};

// The picture is 1280x960 here: a dialog unit is 4 pixels, the 32x32 icon shows at 64x64.
TEST_F(DialogPictures, AboutBoxesShowTheProgramIconInEveryEdition) {
    for (int edition = 0; edition < 3; ++edition) {
        for (int id : {106, 113}) {
            int changed = 0;
            const Screenshot::Box icon = pictureArea(aboutDialogResource(edition, id), aboutDlgProc,
                                                     "about" + std::to_string(id) + "_edition" + std::to_string(edition),
                                                     changed);
            const std::string where = "edition " + std::to_string(edition) + ", dialog " + std::to_string(id);
            EXPECT_GE(icon.x1 - icon.x0, 48) << where << ": " << toString(icon);
            EXPECT_LE(icon.x1 - icon.x0, 64) << where << ": " << toString(icon);
            EXPECT_GE(icon.y1 - icon.y0, 48) << where << ": " << toString(icon);
            EXPECT_LE(icon.y1 - icon.y0, 64) << where << ": " << toString(icon);
            EXPECT_GE(changed, 64 * 64 / 2) << where;
        }
    }
}

TEST_F(DialogPictures, KeyConfigurationShowsItsFourKeySetPictures) {
    options.keys[0].keySet = 0;
    options.keys[1].keySet = 1;
    options.joystickChosen = 0;
    int changed = 0;
    const Screenshot::Box pictures = pictureArea(keyConfigDialogResource(), keyConfigDlgProc, "keyconfig107", changed);
    // Bitmaps 108 and 109 at dialog units (24, 28) and (24, 60), 110 and 111 at (142, 28) and
    // (142, 60), each 80x16: together 198x48 units.
    EXPECT_NEAR(pictures.x1 - pictures.x0, 198 * 4, 8) << toString(pictures);
    EXPECT_NEAR(pictures.y1 - pictures.y0, 48 * 4, 8) << toString(pictures);
    EXPECT_GE(changed, 4 * 80 * 16 * 16 / 2);
}

// A box raised from a dialog stands in front of it, and the dialog stays on the screen behind it
// as it stood: where the box leaves the dialog uncovered, the screen is what it was before the box.
TEST_F(DialogPictures, ABoxShowsInFrontOfTheDialogThatRaisedIt) {
    const host::DialogTemplate& t = keyConfigDialogResource();
    const Screenshot alone = shoot(t, keyConfigDlgProc);
    const Screenshot withBox = shoot(t, keyConfigDlgProc, true);
    if (!screenshotDir().empty()) withBox.writePng(screenshotDir() + "/keyconfig107_box.png");
    ASSERT_FALSE(alone.pixels.empty());
    ASSERT_EQ(withBox.pixels.size(), alone.pixels.size());
    // The dialog and the box are centred; 4 pixels a dialog unit, the box 200x60 units.
    const Screenshot::Box dialog = alone.litBox();
    const int boxW = 200 * 4, boxH = 60 * 4;
    const Screenshot::Box box{(alone.width - boxW) / 2, (alone.height - boxH) / 2 - 16, (alone.width + boxW) / 2,
                              (alone.height + boxH) / 2 + 16};
    // Below its caption bar (32 pixels), which shows the dialog no longer in front.
    int uncovered = 0, same = 0, litInBox = 0;
    for (int y = dialog.y0; y < dialog.y1; ++y) {
        for (int x = dialog.x0; x < dialog.x1; ++x) {
            const bool inBox = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
            if (inBox) {
                litInBox += withBox.at(x, y) != 0;
            } else if (alone.at(x, y) != 0 && y >= dialog.y0 + 32) {
                ++uncovered;
                same += withBox.at(x, y) == alone.at(x, y);
            }
        }
    }
    EXPECT_GT(uncovered, 10000) << toString(dialog);
    EXPECT_GE(same, uncovered * 19 / 20) << same << " of " << uncovered;
    EXPECT_GT(litInBox, boxW * 16) << "the box is not drawn";
}

}  // namespace
