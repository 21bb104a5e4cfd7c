// The front end's resources in its two languages: string table, dialogs 114, 127 and 128.
#pragma once
#include <string>

#include "front_dialog.h"

namespace frontend {

enum class Language { English, Japanese };

// The user's language: Japanese when the locale variables (LC_ALL, LC_MESSAGES, LANG, the first
// one set) name it, else English.
Language userLanguage();
// Test hook and start-up: the language the resources below are taken in.
void setLanguage(Language language);
Language currentLanguage();

// String n of the table ("" for an id it does not hold).
std::string loadString(int id);
// Dialog 114, 127 or 128 in the current language (nullptr for another id).
const DialogTemplate* dialogTemplate(int id);

// Control ids.
inline constexpr int IDC_LOGO_VIDEO = 124;
inline constexpr int IDC_LOGO_OK = 1000;
inline constexpr int IDC_PICTURE = 103;
inline constexpr int IDC_PLAY = 1036;
inline constexpr int IDC_UNINSTALL = 1037;
inline constexpr int IDC_OPTION = 1038;
inline constexpr int IDC_VIEW_INFO = 1039;
inline constexpr int IDC_CLOSE = 1041;
inline constexpr int IDC_OPT_OK = 1051;
inline constexpr int IDC_OPT_RESET = 1052;
inline constexpr int IDC_OPT_CANCEL = 1053;
inline constexpr int IDC_MUSIC = 1022;
inline constexpr int IDC_CD_REPEAT = 1023;
inline constexpr int IDC_SOUND = 1024;
inline constexpr int IDC_JOY1 = 1097;
inline constexpr int IDC_JOY2 = 1095;

inline constexpr int IDD_LOGO = 114;
inline constexpr int IDD_MENU = 127;
inline constexpr int IDD_OPTIONS = 128;

// The main dialog's picture (bitmap 115), by language: a BMP file of the program directory.
std::string pictureFileName();

}  // namespace frontend

// Adds the front end's own compiled resources (its icon, group 105) to the program's resources;
// made by assetgen.
void registerFrontEndIcon();
