#include "lobby_registration.h"

#include "host/registry.h"
#include "host/window.h"

namespace lobbyreg {

std::string programDirectory(const std::string& modulePath) {
    // Only '/' separates on this platform; a UTF-8 path never holds that byte inside a character,
    // so a byte-wise search cannot cut one in half.
    const auto slash = modulePath.rfind('/');
    return slash == std::string::npos ? std::string{} : modulePath.substr(0, slash);
}

Outcome registerGame(const std::string& directory) {
    using namespace host;
    RegistryKey key = 0;
    if (regCreateKey(RegRoot::HKEY_LOCAL_MACHINE, kApplicationKey, key) != RegResult::ERROR_SUCCESS)
        return Outcome::KeyFailed;
    const std::pair<const char*, std::string> values[] = {
        {"CurrentDirectory", directory}, {"Path", directory}, {"CommandLine", "lobby"},
        {"File", kGameFile},             {"Guid", kApplicationGuid},
    };
    for (const auto& [name, text] : values) {
        // Each text is written with its closing zero counted.
        if (regSetValue(key, name, RegType::REG_SZ, text.c_str(), static_cast<std::uint32_t>(text.size() + 1)) !=
            RegResult::ERROR_SUCCESS) {
            regCloseKey(key);
            return Outcome::ValueFailed;
        }
    }
    regCloseKey(key);
    return Outcome::Registered;
}

void reportOutcome(Outcome outcome) {
    switch (outcome) {
    case Outcome::Registered: break;
    case Outcome::KeyFailed:
        host::messageBox(0, "DirectX lobby レジストリの作成に失敗しました。", "Setup", host::BoxButtons::Ok);
        break;
    case Outcome::ValueFailed:
        host::messageBox(0, "ﾚｼﾞｽﾄﾘ登録に失敗しました。", "setup", host::BoxButtons::Ok);
        break;
    }
}

}  // namespace lobbyreg
