// The options file and the registry values read with it: the first byte says whether 15 registry
// values follow (4 bytes each, in the order below); the rest is "zindle2.dat". What is loaded must
// be safe to use (key codes index the key state, names are strings) and must survive a save and a
// second load unchanged.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "host/system.h"
#include "platform/input.h"
#include "platform/options.h"

namespace {
constexpr const char* kValues[15] = {"OPT_SOUND", "OPT_MUSIC", "OPT_CDR",    "OPT_JOY1",  "OPT_JOY2",
                                     "OPT_FIRE1", "OPT_LEFT1", "OPT_RIGHT1", "OPT_UP1",   "OPT_DOWN1",
                                     "OPT_FIRE2", "OPT_LEFT2", "OPT_RIGHT2", "OPT_UP2",   "OPT_DOWN2"};

void useOptions() {
    for (const auto& k : options.keys) {
        for (std::int32_t code : {k.fire, k.left, k.right, k.up, k.down}) isKeyDown(code);
    }
    char line[64];
    for (const auto* table : {options.bestPuzzle, options.bestVsCpu}) {
        for (int i = 0; i < 5; ++i) {
            std::snprintf(line, sizeof line, "%s %d %d", table[i].name, table[i].score, table[i].round);
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool withRegistry = data[0] & 1;
    ++data, --size;
    std::string store;
    if (withRegistry && size >= 60) {
        store = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillstone\\Zindle 2\\1.0]\n";
        for (int i = 0; i < 15; ++i) {
            std::uint32_t v = 0;
            std::memcpy(&v, data + 4 * i, 4);
            char text[48];
            std::snprintf(text, sizeof text, "\"%s\"=dword:%08x\n", kValues[i], v);
            store += text;
        }
        data += 60, size -= 60;
    }
    fuzz::writeFile(fuzz::home() + "/registry.reg", reinterpret_cast<const std::uint8_t*>(store.data()), store.size());
    fuzz::writeFile(host::windowsDirectory() + "/zindle2.dat", data, size);

    loadOptions();
    useOptions();
    const OptionsBlock first = options;
    saveOptions();
    loadOptions();
    useOptions();
    if (size > 0 && std::memcmp(&first, &options, sizeof options) != 0) __builtin_trap();
    return 0;
}
