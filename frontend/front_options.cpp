/*
 * Edits the game's keys and switches in a dialog and keeps them in the registry. Opening the
 * dialog loads the stored values; keyEditProc turns key presses in the edit boxes into
 * WM_KEY_ASSIGN messages, and optionsDlgProc enters them in frontKeyTable and shows their names. A
 * key thus changes in memory at once, while the check boxes are read only on saving, and nothing
 * reaches the registry before OK finds all keys different. The registry helpers at the end also
 * serve the main dialog.
 */
#include "front_options.h"

#include "front_resources.h"

namespace frontend {

// Five keys for each of two sets, in the order left, up, right, down, fire: the arrows and Space,
// then Z, S, C, X and Ctrl. The current key stays 0 until it is loaded, assigned or reset.
std::array<FrontKeyEntry, 10> frontKeyTable = {{
    {1010, 1, 0x25, 0}, {1011, 1, 0x26, 0}, {1012, 1, 0x27, 0}, {1013, 1, 0x28, 0}, {1014, 1, 0x20, 0},
    {1015, 1, 0x5A, 0}, {1016, 1, 0x53, 0}, {1017, 1, 0x43, 0}, {1018, 1, 0x58, 0}, {1019, 1, 0x11, 0},
}};

// Paired with frontKeyTable by index, so the two must keep the same order.
const std::array<const char*, 10> frontKeyValues = {"OPT_LEFT1", "OPT_UP1", "OPT_RIGHT1", "OPT_DOWN1", "OPT_FIRE1",
                                                    "OPT_LEFT2", "OPT_UP2", "OPT_RIGHT2", "OPT_DOWN2", "OPT_FIRE2"};

std::int32_t musicFlag = 0, cdRepeatFlag = 0, soundFlag = 0, joystick1Flag = 0, joystick2Flag = 0;

namespace {

// The dialog that keyEditProc posts its assignments to; set when the options dialog opens.
WindowHandle keyReceiver = 0;
// Set while Shift is down and no other key has followed; decides on release whether Shift itself
// was meant.
bool shiftPending = false;

// The five switches: value name, check box, flag. OPT_CDR is "repeat the music" in every
// program, so its box shows the value as it is.
struct Switch {
    const char* value;
    int box;
    std::int32_t* flag;
};
const Switch kSwitches[] = {
    {"OPT_MUSIC", IDC_MUSIC, &musicFlag}, {"OPT_CDR", IDC_CD_REPEAT, &cdRepeatFlag},
    {"OPT_SOUND", IDC_SOUND, &soundFlag}, {"OPT_JOY1", IDC_JOY1, &joystick1Flag},
    {"OPT_JOY2", IDC_JOY2, &joystick2Flag},
};

// Changes the target only for a REG_DWORD of exactly four bytes; a missing or different value
// leaves what was there.
void readDword(const char* name, std::int32_t& into) {
    host::RegType type = host::RegType::REG_NONE;
    std::int32_t value = into;
    std::uint32_t size = sizeof value;
    if (readRegValue(host::RegRoot::HKEY_LOCAL_MACHINE, kOptionKey, name, type, &value, size) == 0 &&
        type == host::RegType::REG_DWORD && size == sizeof value)
        into = value;
}

void writeDword(const char* name, std::int32_t value) {
    writeRegValue(host::RegRoot::HKEY_LOCAL_MACHINE, kOptionKey, name, host::RegType::REG_DWORD, &value,
                  sizeof value);
}

}  // namespace

void loadFrontOptions() {
    for (std::size_t i = 0; i < frontKeyTable.size(); ++i) readDword(frontKeyValues[i], frontKeyTable[i].currentKey);
    for (const auto& s : kSwitches) readDword(s.value, *s.flag);
}

// Works in memory and on the key names only; the registry changes on OK. The check boxes are not
// touched here, so the caller must follow with showOptionChecks, or a save would read the old
// boxes back over these flags.
void resetFrontOptions(WindowHandle dialog) {
    for (auto& e : frontKeyTable) {
        e.currentKey = e.defaultKey;
        setDlgItemText(dialog, e.controlId, keyName(e.currentKey));
    }
    for (const auto& s : kSwitches) *s.flag = 1;
}

void saveFrontOptions(WindowHandle dialog) {
    for (std::size_t i = 0; i < frontKeyTable.size(); ++i) writeDword(frontKeyValues[i], frontKeyTable[i].currentKey);
    // A switch whose box this dialog lacks (the English one has no CD repeat or joysticks) keeps
    // the value the registry holds: the player never saw it, so a save must not change it.
    for (const auto& s : kSwitches) {
        if (!hasControl(dialog, s.box)) continue;
        *s.flag = static_cast<std::int32_t>(isDlgButtonChecked(dialog, s.box));
        writeDword(s.value, *s.flag);
    }
    // One flush after all the values are written, instead of one for each.
    host::RegistryKey key = 0;
    if (host::regOpenKey(host::RegRoot::HKEY_LOCAL_MACHINE, kOptionKey, key) == host::RegResult::ERROR_SUCCESS) {
        host::regFlushKey(key);
        host::regCloseKey(key);
    }
}

// Any non-zero stored value shows as checked; a later save writes back the box's state, not the
// old number.
void showOptionChecks(WindowHandle dialog) {
    for (const auto& s : kSwitches) checkDlgButton(dialog, s.box, static_cast<std::uint32_t>(*s.flag != 0));
}

// Compares each pair once. Two entries still at 0 also count as equal, so OK is refused until they
// have different keys.
int areKeysUnique() {
    for (std::size_t i = 0; i < frontKeyTable.size(); ++i)
        for (std::size_t j = i + 1; j < frontKeyTable.size(); ++j)
            if (frontKeyTable[i].currentKey == frontKeyTable[j].currentKey) return 0;
    return 1;
}

void closeOptionsDialog(WindowHandle dialog) { endDialog(dialog, 0); }

// Sends the loaded keys down the same path as a key press, so WM_KEY_ASSIGN alone fills the boxes.
// An entry at 0 has no name and leaves its box as it is.
void postKeyNames(WindowHandle dialog, const FrontKeyEntry* table, int count) {
    for (int i = 0; i < count; ++i)
        host::postMessage(dialog, WM_KEY_ASSIGN, static_cast<host::WParam>(table[i].controlId),
                          static_cast<host::LParam>(table[i].currentKey));
}

host::LResult optionsDlgProc(WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam lParam) {
    switch (message) {
    case host::WM_INITDIALOG:
        loadFrontOptions();
        showOptionChecks(dialog);
        keyReceiver = dialog;
        // Only boxes this dialog has and the table marks with 1 get the key capture.
        for (const auto& e : frontKeyTable)
            if (hasControl(dialog, e.controlId) && e.subclassed == 1) setControlProc(dialog, e.controlId, keyEditProc);
        postKeyNames(dialog, frontKeyTable.data(), static_cast<int>(frontKeyTable.size()));
        return 1;
    case WM_KEY_ASSIGN: {
        const int id = static_cast<int>(wParam);
        const int key = static_cast<int>(lParam);
        // A refused key arrives as -1 and has an empty name: pressing Escape, for example, keeps
        // the old assignment.
        if (!keyName(key).empty()) {
            for (auto& e : frontKeyTable) {
                if (e.controlId != id) continue;
                setDlgItemText(dialog, id, keyName(key));
                e.currentKey = key;
            }
        }
        return 1;
    }
    case host::WM_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDC_OPT_OK:
            // With a duplicate the dialog stays open and nothing is saved, so the player can
            // correct it.
            if (areKeysUnique()) {
                saveFrontOptions(dialog);
                host::postMessage(dialog, WM_OPTIONS_DONE, 0, 0);
            } else {
                host::messageBox(dialog, loadString(3), loadString(2), host::BoxButtons::Ok);
            }
            return 1;
        case IDC_OPT_RESET:
            resetFrontOptions(dialog);
            showOptionChecks(dialog);
            return 1;
        case IDC_OPT_CANCEL:
        case IDCANCEL:
            // Assignments made so far stay in frontKeyTable; the next opening overwrites them with
            // whatever values the registry holds.
            closeOptionsDialog(dialog);
            return 1;
        default:
            return 0;
        }
    case host::WM_CLOSE:
    case WM_OPTIONS_DONE:
        closeOptionsDialog(dialog);
        return 1;
    default:
        return 0;
    }
}

// Captures keys for one edit box: a press is posted as an assignment instead of being typed. Shift
// is assigned on its release, and only if no other key came in between: Shift down, Shift up
// assigns Shift, while Shift down, A down, Shift up assigns just A.
host::LResult keyEditProc(WindowHandle dialog, int controlId, std::uint32_t message, host::WParam wParam,
                          host::LParam lParam) {
    const int key = static_cast<int>(wParam & 0xFF);
    const auto assign = [&](int k) {
        host::postMessage(keyReceiver, WM_KEY_ASSIGN, static_cast<host::WParam>(controlId), static_cast<host::LParam>(k));
    };
    switch (message) {
    case host::WM_KEYDOWN:
        // Tab keeps its standard handling, so the player can still leave the box by keyboard.
        if (key == VK_TAB) return standardControlProc(dialog, controlId, message, wParam, lParam);
        if (key == VK_SHIFT) {
            shiftPending = true;
            return 0;
        }
        shiftPending = false;
        assign(filterKey(key));
        return 0;
    // Keys pressed with Alt held come this way; here Shift is assigned at once, without waiting
    // for its release.
    case host::WM_SYSKEYDOWN:
        if (key != VK_SHIFT) shiftPending = false;
        assign(key == VK_SHIFT ? VK_SHIFT : filterKey(key));
        return 0;
    case host::WM_KEYUP:
    case host::WM_SYSKEYUP:
        if (key == VK_SHIFT) {
            if (shiftPending) assign(VK_SHIFT);
            shiftPending = false;
            return standardControlProc(dialog, controlId, message, wParam, lParam);
        }
        shiftPending = false;
        if (key >= 0x3A && key <= 0x40) return 0;
        return standardControlProc(dialog, controlId, message, wParam, lParam);
    // Swallowed, so that a key combination pressed in the box does not set off a system command.
    case host::WM_SYSCOMMAND:
        shiftPending = false;
        return 0;
    default:
        return standardControlProc(dialog, controlId, message, wParam, lParam);
    }
}

int loadRegistryApi() { return 1; }  // the registry store is always linked in

// Tests by opening the key, and closes it again at once so that no handle is left behind.
int isRegKeyPresent(host::RegRoot root, const std::string& subKey) {
    host::RegistryKey key = 0;
    if (host::regOpenKey(root, subKey, key) != host::RegResult::ERROR_SUCCESS) return 0;
    host::regCloseKey(key);
    return 1;
}

// Returns 0 on success, ERROR_BADKEY when the key is absent, ERROR_MORE_DATA when the value does
// not fit, and -1 for any other failure. The size is the buffer's capacity going in and is handed
// on to the query to be updated.
int readRegValue(host::RegRoot root, const std::string& subKey, const std::string& name, host::RegType& type,
                 void* data, std::uint32_t& size) {
    if (!isRegKeyPresent(root, subKey)) return ERROR_BADKEY;
    host::RegistryKey key = 0;
    if (host::regOpenKey(root, subKey, key) != host::RegResult::ERROR_SUCCESS) return -1;
    // Kept because the query may overwrite size; a success reporting more than the capacity is
    // then treated as too large as well.
    const std::uint32_t given = size;
    const auto r = host::regQueryValue(key, name, type, data, size);
    host::regCloseKey(key);
    if (r == host::RegResult::ERROR_MORE_DATA || (r == host::RegResult::ERROR_SUCCESS && size > given))
        return ERROR_MORE_DATA;
    return r == host::RegResult::ERROR_SUCCESS ? 0 : -1;
}

// Reports nothing: with the key absent the value is silently not stored, and callers get no sign
// of it.
void writeRegValue(host::RegRoot root, const std::string& subKey, const std::string& name, host::RegType type,
                   const void* data, std::uint32_t size) {
    host::RegistryKey key = 0;
    if (host::regOpenKey(root, subKey, key) != host::RegResult::ERROR_SUCCESS) return;  // never created here
    host::regSetValue(key, name, type, data, size);
    host::regCloseKey(key);
}

}  // namespace frontend
