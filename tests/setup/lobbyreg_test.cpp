/*
 * Checks the registration of the game for lobby programs: how the program's directory is cut from
 * its path, and which values registerGame writes. The fixture gives each test a registry store of
 * its own in a fresh home folder. Values are read back through the registry calls with their type
 * and stored size.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/registry.h"
#include "lobby_registration.h"
#include "settings.h"
#include "support/test_dir.h"

namespace {

struct LobbyRegistration : ::testing::Test {
    void SetUp() override {
        home = makeTestDir("lobbyreg");
        setenv("ZINDLE_HOME", home.c_str(), 1);
        host::detail::reloadSettings();
    }
    // A value of the application key: its type, size as stored and text.
    struct Read {
        host::RegType type = host::RegType::REG_NONE;
        std::uint32_t size = 0;
        std::string text;
    };
    // The size goes in as the room in the buffer and comes back as the bytes stored. If the key
    // cannot be opened, the result stays at REG_NONE with size 0.
    Read value(const char* name) {
        host::RegistryKey key = 0;
        Read r;
        if (host::regOpenKey(host::RegRoot::HKEY_LOCAL_MACHINE, lobbyreg::kApplicationKey, key) !=
            host::RegResult::ERROR_SUCCESS)
            return r;
        char buffer[600] = {};
        r.size = sizeof buffer;
        if (host::regQueryValue(key, name, r.type, buffer, r.size) == host::RegResult::ERROR_SUCCESS)
            r.text = buffer;
        host::regCloseKey(key);
        return r;
    }
    std::string home;
};

}  // namespace

TEST(LobbyregDirectory, CutAtTheLastSeparatorWhichIsDropped) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/games/zindle/lobbyreg", "/opt/games/zindle"},
        {"/lobbyreg", ""},
        {"lobbyreg", ""},
        // Multi-byte characters never hold the separator's byte, so they are not cut.
        {"/home/\xe8\xa1\xa8\xe7\xa4\xba/\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0/lobbyreg",
         "/home/\xe8\xa1\xa8\xe7\xa4\xba/\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0"},
        {"/games/with\\backslash/lobbyreg", "/games/with\\backslash"},
    };
    // A path with its one slash in front, or with none, gives an empty directory. A backslash is
    // an ordinary character and does not cut.
    for (const auto& [path, dir] : cases) EXPECT_EQ(lobbyreg::programDirectory(path), dir) << path;
}

TEST_F(LobbyRegistration, WritesTheFiveTextValuesAndOverwritesThemOnASecondRun) {
    // The first path is one character longer than the second, so a remainder of it would show in
    // the text or the size.
    ASSERT_EQ(lobbyreg::registerGame("/first/place"), lobbyreg::Outcome::Registered);
    ASSERT_EQ(lobbyreg::registerGame("/opt/zindle"), lobbyreg::Outcome::Registered);
    const std::pair<const char*, std::string> expected[] = {
        {"CurrentDirectory", "/opt/zindle"}, {"Path", "/opt/zindle"}, {"CommandLine", "lobby"},
        {"File", "zindra"}, {"Guid", "{6D2F1A30-3B7C-11D2-9E45-00A0C9D3E8F1}"},
    };
    for (const auto& [name, text] : expected) {
        const Read r = value(name);
        EXPECT_EQ(r.type, host::RegType::REG_SZ) << name;
        EXPECT_EQ(r.text, text) << name;
        // For lobby the stored size is 5 + 1 = 6.
        EXPECT_EQ(r.size, text.size() + 1) << name << ": the closing zero is counted";
    }
}
