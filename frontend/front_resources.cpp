/*
 * Holds the front end's strings and dialog layouts as built-in data, one set per language, and
 * answers lookups from the set that the module-wide language value selects. Finding the user's
 * language and selecting it are separate steps: userLanguage only reads the environment, and
 * nothing changes until a caller passes a value to setLanguage. Each lookup reads the language
 * when it is called, so a switch affects later calls only. Until the first setLanguage call the
 * front end is English.
 */
#include "front_resources.h"

#include <cstdlib>
#include <map>

namespace frontend {
namespace {

Language language = Language::English;

// Both tables hold the same ids and skip 8. loadString does not fall back to the other language,
// so an id added to one table alone comes back as an empty string in the other.
const std::map<int, const char*> kEnglishStrings = {
    {1, "ZINDLE 2X"},
    {2, "ZINDLE 2X ERROR"},
    {3, "Same key has been assigned somewhere."},
    {4, "This program requires windows 95 or windows NT v4.0+."},
    {5, "Cannot find ZE2X.HLP file."},
    {6, "Cannot find WINHELP.EXE program"},
    {7, "ze2x.hlp"},
    {9, "&Play"},
    {10, "&Install"},
};

const std::map<int, const char*> kJapaneseStrings = {
    {1, "ジンドル ２"},
    {2, "ジンドル ２ エラー"},
    {3, "同じキーが割当てられているところがあります。"},
    {4, "このプログラムは Windows 95 または Windows NT 4.0以降のオペレーティングシステム上で動作します。"},
    {5, "技術情報ファイルを開けません。"},
    {6, "ワードパッドが見つかりません。"},
    {7, "ze2x.hlp"},
    {9, "実行(&P)"},
    {10, "インストール(&I)"},
};

using K = ControlKind;

DialogTemplate logoDialog(const char* caption) {
    return {IDD_LOGO, caption, 222, 142,
            {{IDC_LOGO_VIDEO, K::Static, "", 4, 2, 213, 138}, {IDC_LOGO_OK, K::DefaultButton, "OK", 0, 0, 50, 14, false}},
            false};
}

DialogTemplate menuDialog(const char* caption, const char* play, const char* uninstall, const char* option,
                          const char* info, const char* close) {
    return {IDD_MENU, caption, 278, 155,
            {{IDC_PLAY, K::DefaultButton, play, 196, 5, 72, 20},
             {IDC_UNINSTALL, K::Button, uninstall, 196, 35, 72, 20},
             {IDC_OPTION, K::Button, option, 196, 65, 72, 20},
             {IDC_VIEW_INFO, K::Button, info, 196, 95, 72, 20},
             {IDC_CLOSE, K::Button, close, 196, 125, 72, 20},
             {IDC_PICTURE, K::Picture, "", 8, 10, 180, 135}}};
}

// Five edit boxes of one player, in the order left, up, right, down, fire, each with its label
// ("Left", "Up", "Right", "Down", "Launch" or their translations) beside it.
void addKeyBoxes(std::vector<ControlTemplate>& out, int firstId, const int (&xy)[5][2], const char* const (&labels)[5]) {
    // Where each label sits from its box: left of Left, above Up, right of Right, under Down,
    // left of Launch.
    constexpr int kLabelAt[5][3] = {{-22, 2, 20}, {13, -9, 20}, {42, 2, 26}, {11, 14, 24}, {-36, 2, 34}};
    // The row order fixes the control ids: box i gets firstId + i, so player 1 owns 1010 to 1014
    // and player 2 owns 1015 to 1019. Reordering the rows would tie a key to the wrong box. Labels
    // share the id -1. The first English box sits at (31, 50), so its label goes to (31 - 22, 50 +
    // 2) = (9, 52), 20 wide.
    for (int i = 0; i < 5; ++i) {
        out.push_back({-1, K::Label, labels[i], xy[i][0] + kLabelAt[i][0], xy[i][1] + kLabelAt[i][1], kLabelAt[i][2], 8});
        out.push_back({firstId + i, K::Edit, "", xy[i][0], xy[i][1], 40, 12});
    }
}

constexpr const char* kEnglishLabels[5] = {"Left", "Up", "Right", "Down", "Launch"};
constexpr const char* kJapaneseLabels[5] = {"左", "上", "右", "下", "バブル発射"};

DialogTemplate englishOptions() {
    DialogTemplate d{IDD_OPTIONS, "Zindle 2 Options", 381, 136, {}};
    auto& c = d.controls;
    c.push_back({-1, K::Group, "Player 1", 7, 8, 133, 118});
    addKeyBoxes(c, 1010, {{31, 50}, {47, 32}, {74, 50}, {47, 68}, {67, 101}}, kEnglishLabels);
    c.push_back({-1, K::Group, "Player 2", 144, 8, 133, 118});
    addKeyBoxes(c, 1015, {{168, 49}, {185, 31}, {211, 49}, {185, 67}, {204, 101}}, kEnglishLabels);
    c.push_back({IDC_MUSIC, K::CheckBox, "Background Music On", 284, 60, 90, 10});
    c.push_back({IDC_SOUND, K::CheckBox, "Sound Effect", 284, 76, 90, 10});
    c.push_back({IDC_OPT_OK, K::DefaultButton, "&OK", 300, 8, 60, 14});
    c.push_back({IDC_OPT_RESET, K::Button, "&Reset", 300, 26, 60, 14});
    c.push_back({IDC_OPT_CANCEL, K::Button, "&Cancel", 300, 44, 60, 14});
    return d;
}

// Here player 2's group stands on the left and player 1's on the right, the reverse of the English
// dialog. The ids follow the player and not the position, so the left group starts at 1015. This
// layout also has the two joystick boxes and the repeat box; IDC_JOY1, IDC_JOY2 and IDC_CD_REPEAT
// do not occur in the English one.
DialogTemplate japaneseOptions() {
    DialogTemplate d{IDD_OPTIONS, "ジンドル２ プロパティ", 361, 169, {}};
    auto& c = d.controls;
    c.push_back({-1, K::Group, "プレイヤー２の設定", 7, 7, 133, 154});
    addKeyBoxes(c, 1015, {{25, 89}, {48, 71}, {71, 89}, {48, 107}, {67, 141}}, kJapaneseLabels);
    c.push_back({-1, K::Group, "ジョイスティックを使う", 14, 20, 118, 30});
    c.push_back({IDC_JOY2, K::CheckBox, "ジョイスティック ２", 22, 32, 100, 10});
    c.push_back({-1, K::Group, "プレイヤー１の設定", 144, 8, 133, 154});
    addKeyBoxes(c, 1010, {{161, 89}, {184, 71}, {207, 89}, {184, 107}, {204, 140}}, kJapaneseLabels);
    c.push_back({-1, K::Group, "ジョイスティックを使う", 151, 20, 118, 30});
    c.push_back({IDC_JOY1, K::CheckBox, "ジョイスティック １", 159, 32, 100, 10});
    c.push_back({IDC_MUSIC, K::CheckBox, "B.G.M.", 284, 70, 70, 10});
    c.push_back({IDC_CD_REPEAT, K::CheckBox, "B.G.M.のリピート", 284, 84, 70, 10});
    c.push_back({IDC_SOUND, K::CheckBox, "効果音", 284, 98, 70, 10});
    c.push_back({IDC_OPT_OK, K::DefaultButton, "&OK", 284, 8, 70, 14});
    c.push_back({IDC_OPT_RESET, K::Button, "初期設定にもどす(&I)", 284, 26, 70, 14});
    c.push_back({IDC_OPT_CANCEL, K::Button, "キャンセル(&C)", 284, 44, 70, 14});
    return d;
}

}  // namespace

Language userLanguage() {
    // The first variable that is set and not empty decides alone, and an empty one counts as
    // unset. With LC_ALL=en_US and LANG=ja_JP.UTF-8 the result is English, because LANG is not
    // reached. Only the start of the value is compared, so "ja" and "ja_JP.UTF-8" both match.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return std::string(v).rfind("ja", 0) == 0 ? Language::Japanese : Language::English;
    }
    return Language::English;
}

void setLanguage(Language l) { language = l; }
Language currentLanguage() { return language; }

std::string loadString(int id) {
    const auto& table = language == Language::Japanese ? kJapaneseStrings : kEnglishStrings;
    auto it = table.find(id);
    return it == table.end() ? std::string{} : it->second;
}

const DialogTemplate* dialogTemplate(int id) {
    // Both sets are built on the first call, whatever the language, and live until the process
    // ends. A pointer returned earlier therefore stays valid after setLanguage, but still shows
    // the old language.
    static const DialogTemplate en[] = {
        logoDialog(""), menuDialog("", "&Play", "&Uninstall", "&Option", "&View Info", "&Close"), englishOptions()};
    static const DialogTemplate ja[] = {
        logoDialog(""),
        menuDialog("", "実行(&P)", "アンインストール(&U)", "オプション(&O)", "技術情報(&T)", "閉じる(&C)"),
        japaneseOptions()};
    const DialogTemplate* set = language == Language::Japanese ? ja : en;
    // The bound 3 is the length of both arrays; a dialog added to them needs it raised, or it will
    // not be found.
    for (int i = 0; i < 3; ++i)
        if (set[i].id == id) return &set[i];
    return nullptr;
}

std::string pictureFileName() { return language == Language::Japanese ? "frontja.bmp" : "fronten.bmp"; }

}  // namespace frontend
