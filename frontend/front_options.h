// The options dialog (128): the ten keys and the five switches the game reads from the registry.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "front_dialog.h"
#include "host/registry.h"

namespace frontend {

inline constexpr std::uint32_t WM_KEY_ASSIGN = host::WM_USER + 100;
inline constexpr std::uint32_t WM_OPTIONS_DONE = host::WM_USER + 900;
inline constexpr int ERROR_BADKEY = 1010;
inline constexpr int ERROR_MORE_DATA = 234;
inline constexpr const char* kOptionKey = "SOFTWARE\\Quillstone\\Zindle 2\\1.0";

struct FrontKeyEntry {
    std::int32_t controlId;
    std::int32_t subclassed;
    std::int32_t defaultKey;
    std::int32_t currentKey;
};

extern std::array<FrontKeyEntry, 10> frontKeyTable;
// The registry value each entry of frontKeyTable reads and writes.
extern const std::array<const char*, 10> frontKeyValues;
extern std::int32_t musicFlag, cdRepeatFlag, soundFlag, joystick1Flag, joystick2Flag;

// A key's name into the buffer (at most size bytes with the closing zero); its length.
int getKeyName(int key, char* buffer, int size);
std::string keyName(int key);
// The key itself when it may be assigned, else -1.
int filterKey(int key);

void loadFrontOptions();
void resetFrontOptions(WindowHandle dialog);
void saveFrontOptions(WindowHandle dialog);
void showOptionChecks(WindowHandle dialog);
int areKeysUnique();
void closeOptionsDialog(WindowHandle dialog);
void postKeyNames(WindowHandle dialog, const FrontKeyEntry* table, int count);

host::LResult optionsDlgProc(WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam lParam);
host::LResult keyEditProc(WindowHandle dialog, int controlId, std::uint32_t message, host::WParam wParam,
                          host::LParam lParam);

// Registry operations on the registry store.
int loadRegistryApi();
int isRegKeyPresent(host::RegRoot root, const std::string& subKey);
int readRegValue(host::RegRoot root, const std::string& subKey, const std::string& name, host::RegType& type,
                 void* data, std::uint32_t& size);
void writeRegValue(host::RegRoot root, const std::string& subKey, const std::string& name, host::RegType type,
                   const void* data, std::uint32_t size);

}  // namespace frontend
