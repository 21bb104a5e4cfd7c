// The About dialogs (106 for a 640x480 display, 113 smaller for 320x240) and the key configuration (107).
#include <initializer_list>

#include "platform/edition.h"
#include "resources/resources.h"

namespace {

using host::ControlKind;
using host::ControlTemplate;
using host::DialogTemplate;

// A label with id -1, a fixed height of 8 and no style flags.
constexpr ControlTemplate makeText(const char* text, int x, int y, int cx) {
    return ControlTemplate{ControlKind::Text, -1, text, x, y, cx, 8, 0};
}

// Both sizes of one edition's dialog. The templates in kAbout refer to these arrays instead of
// holding the controls, so the arrays must last as long as the templates do.
struct AboutControls {
    ControlTemplate large[5];
    ControlTemplate small[5];
};

// Both sizes carry the same five controls in the same order, and only positions and widths differ.
// A control added to one needs its counterpart in the other, a larger array size above and a new
// count in kAbout.
constexpr AboutControls makeAbout(const EditionInfo& e) {
    return AboutControls{
        {
            {ControlKind::Icon, -1, "101", 12, 12, 21, 20, 0},
            makeText(e.aboutVersionLine, 44, 12, 170),
            makeText(e.aboutPublisherLine, 44, 28, 170),
            makeText(e.aboutMakerLine, 44, 40, 170),
            {ControlKind::DefPushButton, 1, "OK", 92, 58, 50, 14, host::WS_GROUP},
        },
        {
            {ControlKind::Icon, -1, "101", 6, 6, 21, 20, 0},
            makeText(e.aboutVersionLine, 32, 6, 112),
            makeText(e.aboutPublisherLine, 32, 18, 112),
            makeText(e.aboutMakerLine, 32, 28, 112),
            {ControlKind::DefPushButton, 1, "OK", 52, 42, 44, 14, host::WS_GROUP},
        },
    };
}

// Indexed by edition, as are the captions and kAbout. Being at namespace scope, the arrays outlive
// every use of the templates.
constexpr AboutControls kAboutControls[3] = {makeAbout(kEditions[0]), makeAbout(kEditions[1]), makeAbout(kEditions[2])};

constexpr const char* kAboutCaption[3] = {"About Zindle 2X", "About Zindle 2X", "About Zindle 2"};

// The second index picks the size: 0 is dialog 106, 1 is dialog 113. The closing 5 is the length
// of the control array and is written by hand.
const DialogTemplate kAbout[3][2] = {
    {{106, kAboutCaption[0], 0, 0, 234, 80, kAboutControls[0].large, 5},
     {113, kAboutCaption[0], 0, 0, 150, 62, kAboutControls[0].small, 5}},
    {{106, kAboutCaption[1], 0, 0, 234, 80, kAboutControls[1].large, 5},
     {113, kAboutCaption[1], 0, 0, 150, 62, kAboutControls[1].small, 5}},
    {{106, kAboutCaption[2], 0, 0, 234, 80, kAboutControls[2].large, 5},
     {113, kAboutCaption[2], 0, 0, 150, 62, kAboutControls[2].small, 5}},
};

// Each player's group: two key sets (pictured by the bitmaps 108 to 111) and the joystick.
constexpr ControlTemplate kKeyConfigControls[] = {
    {ControlKind::GroupBox, -1, "Player 1", 6, 4, 110, 92, 0},
    {ControlKind::RadioButton, 1002, "Arrow keys, Space", 12, 16, 100, 10, host::WS_GROUP},
    {ControlKind::Bitmap, -1, "108", 24, 28, 80, 16, 0},
    {ControlKind::RadioButton, 1003, "W A S D, Ctrl", 12, 48, 100, 10, 0},
    {ControlKind::Bitmap, -1, "109", 24, 60, 80, 16, 0},
    {ControlKind::RadioButton, 1004, "JoyStick1", 12, 80, 100, 10, 0},
    {ControlKind::GroupBox, -1, "Player 2", 124, 4, 110, 92, 0},
    {ControlKind::RadioButton, 1005, "Numeric pad", 130, 16, 100, 10, host::WS_GROUP},
    {ControlKind::Bitmap, -1, "110", 142, 28, 80, 16, 0},
    {ControlKind::RadioButton, 1006, "J K L M, N", 130, 48, 100, 10, 0},
    {ControlKind::Bitmap, -1, "111", 142, 60, 80, 16, 0},
    {ControlKind::RadioButton, 1007, "JoyStick2", 130, 80, 100, 10, 0},
    {ControlKind::DefPushButton, 1, "OK", 64, 102, 50, 14, host::WS_GROUP},
    {ControlKind::PushButton, 2, "Cancel", 126, 102, 50, 14, 0},
};

// The count is worked out from the array, so a control can be added or removed above without a
// change here.
const DialogTemplate kKeyConfig{107, "Key Configuration", 0, 0, 240, 122, kKeyConfigControls,
                                sizeof kKeyConfigControls / sizeof kKeyConfigControls[0]};

}  // namespace

// Never fails: an edition outside 0 to 2 is read as 0, and an id other than 113 gives dialog 106.
// The reference points into a static table, so the caller has nothing to free.
const host::DialogTemplate& aboutDialogResource(int edition, int id) {
    const int e = edition < 0 || edition > 2 ? 0 : edition;
    return kAbout[e][id == 113 ? 1 : 0];
}

const host::DialogTemplate& keyConfigDialogResource() { return kKeyConfig; }

void registerGameResources() {
    registerImageResources();
    host::registerMenuResource(pauseMenuResource(ZINDLE_EDITION));
    host::registerDialogResource(aboutDialogResource(ZINDLE_EDITION, 106));
    host::registerDialogResource(aboutDialogResource(ZINDLE_EDITION, 113));
    host::registerDialogResource(keyConfigDialogResource());
    for (int id : {103, 104, 105, 112}) host::registerDialogResource(networkDialogResource(id));
}
