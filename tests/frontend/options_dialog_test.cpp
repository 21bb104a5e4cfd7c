#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "front_fixture.h"

using namespace frontend;

namespace {

// The keys a full option key holds: a valid set that differs from the defaults.
std::vector<std::pair<std::string, std::uint32_t>> storedKeys() {
    return {{"OPT_LEFT1", 'J'}, {"OPT_UP1", 'I'}, {"OPT_RIGHT1", 'L'}, {"OPT_DOWN1", 'K'}, {"OPT_FIRE1", 'H'},
            {"OPT_LEFT2", 'A'}, {"OPT_UP2", 'W'}, {"OPT_RIGHT2", 'D'}, {"OPT_DOWN2", 'S'}, {"OPT_FIRE2", 'Q'}};
}

constexpr const char* kSwitchNames[] = {"OPT_MUSIC", "OPT_CDR", "OPT_SOUND", "OPT_JOY1", "OPT_JOY2"};

}  // namespace

// The switches' way from the registry to the boxes and back. OPT_CDR means "repeat the music" and
// is shown and stored as it is; a box the dialog lacks leaves its value alone.
TEST_F(FrontEndTest, OptionSwitchesMapToTheBoxesAndBack) {
    struct Case {
        Language language;
        std::uint32_t stored[5];         // MUSIC, CDR, SOUND, JOY1, JOY2 before
        std::vector<int> toggled;        // boxes clicked before OK
        bool reset;                      // Reset pressed first
        long long written[5];            // the values after OK
    };
    const Case cases[] = {
        {Language::Japanese, {1, 1, 0, 1, 0}, {}, false, {1, 1, 0, 1, 0}},
        {Language::Japanese, {1, 0, 1, 0, 0}, {IDC_CD_REPEAT}, false, {1, 1, 1, 0, 0}},
        {Language::Japanese, {1, 1, 1, 1, 1}, {IDC_CD_REPEAT, IDC_MUSIC, IDC_JOY2}, false, {0, 0, 1, 1, 0}},
        {Language::Japanese, {0, 0, 0, 0, 0}, {}, true, {1, 1, 1, 1, 1}},
        {Language::English, {1, 0, 1, 1, 1}, {IDC_MUSIC}, false, {0, 0, 1, 1, 1}},
        {Language::English, {0, 0, 0, 0, 1}, {}, true, {1, 0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SetUp();
        setLanguage(c.language);
        auto values = storedKeys();
        for (int i = 0; i < 5; ++i) values.push_back({kSwitchNames[i], c.stored[i]});
        makeKey(kOptionKey, values);
        if (c.reset) press(IDC_OPT_RESET);
        for (int box : c.toggled) press(box);
        press(IDC_OPT_OK);
        run(IDD_OPTIONS, optionsDlgProc);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(option(kSwitchNames[i]), c.written[i])
                << kSwitchNames[i] << (c.language == Language::English ? " (English)" : " (Japanese)");
        EXPECT_TRUE(linesOf("box").empty());
        TearDown();
    }
}

TEST_F(FrontEndTest, LoadedSwitchesShowInTheBoxes) {
    setLanguage(Language::Japanese);
    makeKey(kOptionKey, {{"OPT_MUSIC", 0}, {"OPT_CDR", 1}, {"OPT_SOUND", 1}, {"OPT_JOY1", 0}, {"OPT_JOY2", 1}});
    static std::vector<std::uint32_t> shown;
    shown.clear();
    // A procedure that records the boxes once the real one has set them up.
    DialogProc probe = [](WindowHandle d, std::uint32_t m, host::WParam w, host::LParam l) -> host::LResult {
        const auto r = optionsDlgProc(d, m, w, l);
        if (m == host::WM_INITDIALOG)
            for (int box : {IDC_MUSIC, IDC_CD_REPEAT, IDC_SOUND, IDC_JOY1, IDC_JOY2})
                shown.push_back(isDlgButtonChecked(d, box));
        return r;
    };
    press(IDC_OPT_CANCEL);
    run(IDD_OPTIONS, probe);
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{0, 1, 1, 0, 1}));
}

TEST_F(FrontEndTest, ResetShowsTheDefaultKeysAndOkSavesThem) {
    makeKey(kOptionKey, storedKeys());
    press(IDC_OPT_RESET);
    press(IDC_OPT_OK);
    run(IDD_OPTIONS, optionsDlgProc);
    const char* names[] = {"Left", "Up", "Right", "Down", "Space", "Z", "S", "C", "X", "Ctrl"};
    std::map<std::string, std::string> lastText;  // the text each box showed last
    for (const auto& l : linesOf("control")) {
        const auto space = l.find(' ', 8);
        if (l.find('"') != std::string::npos) lastText[l.substr(8, space - 8)] = l.substr(space + 1);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lastText[std::to_string(1010 + i)], "\"" + std::string(names[i]) + "\"");
        EXPECT_EQ(option(frontKeyValues[i]), frontKeyTable[i].defaultKey) << frontKeyValues[i];
    }
}

TEST_F(FrontEndTest, EqualKeysAreRefusedWithTheBoxAndNothingIsSaved) {
    makeKey(kOptionKey, storedKeys());
    // The focus starts on OK; Tab goes round to the edit boxes in the order 1010 ... 1019.
    for (int i = 0; i < 7; ++i) tap(VK_TAB);  // to 1014, player 1's fire
    tap(' ');
    for (int i = 0; i < 5; ++i) tap(VK_TAB);  // to 1019, player 2's fire
    tap(' ');
    press(IDC_OPT_OK);
    press(IDC_OPT_CANCEL);
    run(IDD_OPTIONS, optionsDlgProc);
    EXPECT_EQ(linesOf("box"),
              (std::vector<std::string>{"box \"ZINDLE 2X ERROR\" \"Same key has been assigned somewhere.\""}));
    EXPECT_EQ(option("OPT_FIRE1"), 'H');
    EXPECT_EQ(option("OPT_FIRE2"), 'Q');
    // Cancel keeps the assignments for the rest of the run.
    EXPECT_EQ(frontKeyTable[4].currentKey, ' ');
    EXPECT_EQ(frontKeyTable[9].currentKey, ' ');
}

TEST_F(FrontEndTest, KeyCaptureAssignsShiftAloneAndRefusesUnnamedKeys) {
    makeKey(kOptionKey, storedKeys());
    for (int i = 0; i < 3; ++i) tap(VK_TAB);  // 1010
    tap(VK_SHIFT);                            // Shift pressed and released alone: Shift
    tap(VK_TAB);                              // 1011
    key(VK_SHIFT, true);
    tap('B');                                 // Shift held with B: B
    key(VK_SHIFT, false);
    tap(VK_TAB);                              // 1012
    tap(0x73);                                // F4: refused, the box keeps L
    tap(VK_TAB);                              // 1013
    tap(0x79);                                // F10: refused
    tap(VK_TAB);                              // 1014
    tap(0x60);                                // Num 0
    press(IDC_OPT_OK);
    run(IDD_OPTIONS, optionsDlgProc);
    EXPECT_TRUE(linesOf("box").empty());
    EXPECT_EQ(option("OPT_LEFT1"), VK_SHIFT);
    EXPECT_EQ(option("OPT_UP1"), 'B');
    EXPECT_EQ(option("OPT_RIGHT1"), 'L');
    EXPECT_EQ(option("OPT_DOWN1"), 'K');
    EXPECT_EQ(option("OPT_FIRE1"), 0x60);
}

TEST_F(FrontEndTest, WithoutTheOptionKeyNothingIsWrittenOrCreated) {
    press(IDC_OPT_RESET);
    press(IDC_OPT_OK);
    run(IDD_OPTIONS, optionsDlgProc);
    EXPECT_EQ(option("OPT_LEFT1"), -1);
    host::RegistryKey k = 0;
    EXPECT_NE(host::regOpenKey(host::RegRoot::HKEY_LOCAL_MACHINE, kOptionKey, k), host::RegResult::ERROR_SUCCESS);
}

// The help file (in English) tells what the English Option dialog holds, and nothing it lacks.
TEST_F(FrontEndTest, TheHelpFileDescribesTheEnglishOptionDialog) {
    std::ifstream in(ZINDLE_BIN_DIR "/ze2x.hlp");
    std::string help, line;
    while (std::getline(in, line)) help += line + "\n";
    ASSERT_FALSE(help.empty());
    const auto at = help.find("Option button");
    ASSERT_NE(at, std::string::npos);
    const std::string sentence = help.substr(at, help.find('\n', at) - at);
    setLanguage(Language::English);
    const DialogTemplate* options = dialogTemplate(IDD_OPTIONS);
    ASSERT_NE(options, nullptr);
    const auto has = [&](int id) {
        for (const auto& c : options->controls)
            if (c.id == id) return true;
        return false;
    };
    const std::pair<const char*, int> words[] = {{"keys", 1010}, {"joystick", IDC_JOY1}, {"repeat", IDC_CD_REPEAT},
                                                 {"music", IDC_MUSIC}, {"sound effects", IDC_SOUND}};
    for (const auto& [word, id] : words) {
        EXPECT_EQ(sentence.find(word) != std::string::npos, has(id)) << word << " in: " << sentence;
    }
}
