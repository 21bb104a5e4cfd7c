// The names the options dialog shows for the keys it lets the player assign.
#include <cstring>

#include "front_options.h"

namespace frontend {
namespace {

// One row of the table below: a virtual-key code and the text shown for it.
struct NamedKey {
    int code;
    const char* name;
};

// Being listed here does two jobs: it gives the key its name, and it makes the key assignable,
// since filterKey accepts these codes besides letters and digits. Removing a row therefore also
// bars the key.
constexpr NamedKey kNamedKeys[] = {
    {8, "Back Space"}, {13, "Enter"},      {16, "Shift"},     {17, "Ctrl"},       {32, "Space"},
    {33, "Page Up"},   {34, "Page Down"},  {35, "End"},       {36, "Home"},       {37, "Left"},
    {38, "Up"},        {39, "Right"},      {40, "Down"},      {45, "Insert"},     {46, "Delete"},
    {96, "Num 0"},     {97, "Num 1"},      {98, "Num 2"},     {99, "Num 3"},      {100, "Num 4"},
    {101, "Num 5"},    {102, "Num 6"},     {103, "Num 7"},    {104, "Num 8"},     {105, "Num 9"},
    {106, "Num *"},    {107, "Num +"},     {108, "Num ,"},    {109, "Num -"},     {110, "Num ."},
    {111, "Num /"},    {112, "F1"},        {113, "F2"},       {114, "F3"},        {116, "F5"},
    {117, "F6"},       {118, "F7"},        {119, "F8"},       {120, "F9"},        {122, "F11"},
    {123, "F12"},      {145, "Scroll Lock"}, {146, "Num ="},  {186, ";"},         {187, "="},
    {188, ","},        {189, "-"},         {190, "."},        {191, "/"},         {192, "`"},
    {219, "["},        {220, "\\"},        {221, "]"},        {222, "'"},         {223, "_"},
};

// Linear search; nullptr tells both callers that the code is not in the table.
const char* namedKey(int key) {
    for (const auto& k : kNamedKeys)
        if (k.code == key) return k.name;
    return nullptr;
}

}  // namespace

int getKeyName(int key, char* buffer, int size) {
    // Leaves the buffer untouched, without even a closing zero, so callers must go by the returned
    // length.
    if (size < 10) return 0;
    std::string text;
    // -1 is filterKey's refusal and 0 an unset key; the empty name makes the options dialog ignore
    // both.
    if (key == -1 || key == 0) {
        text.clear();
    } else if ((key >= 0x30 && key <= 0x3F) || (key >= 0x41 && key <= 0x5A)) {
        text = std::string(1, static_cast<char>(key));
    } else if (const char* name = namedKey(key)) {
        text = name;
    } else {
        text = std::string(1, static_cast<char>(key & 0xFF));
    }
    // Cuts a long name to leave room for the zero: with size 10, "Scroll Lock" becomes the nine
    // characters "Scroll Lo".
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

std::string keyName(int key) {
    char buffer[80];
    const int n = getKeyName(key, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(n));
}

// Letters and digits pass by their own codes; Escape (27) is in neither range nor the table, so it
// gives -1.
int filterKey(int key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
    return namedKey(key) ? key : -1;
}

}  // namespace frontend
