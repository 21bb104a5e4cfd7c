#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/registry.h"
#include "settings.h"
#include "support/test_dir.h"

namespace {

using host::RegResult;
using host::RegRoot;

struct Registry : ::testing::Test {
    void SetUp() override {
        home = makeTestDir("reg");
        setenv("ZINDLE_HOME", home.c_str(), 1);
        // The home folder is taken from the environment at this reload. Without it the calls would
        // go on using the store set before.
        host::detail::reloadSettings();
    }
    // Reads the file directly, past the registry calls, so a test sees its exact layout. A missing
    // file gives an empty text.
    std::string storeText() const {
        std::ifstream in(home + "/registry.reg");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string home;
};

constexpr const char* kKey = "SOFTWARE\\Quillstone\\Zindle 2\\1.0";

}  // namespace

TEST_F(Registry, KeysAndValuesByPathWithoutRegardToCase) {
    host::RegistryKey key = 0;
    // Opening does not create: the key is absent until regCreateKey makes it.
    EXPECT_EQ(host::regOpenKey(RegRoot::HKEY_LOCAL_MACHINE, kKey, key), RegResult::ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(host::regCreateKey(RegRoot::HKEY_LOCAL_MACHINE, kKey, key), RegResult::ERROR_SUCCESS);
    EXPECT_EQ(host::regSetDword(key, "OPT_SOUND", 1), RegResult::ERROR_SUCCESS);
    EXPECT_EQ(host::regSetString(key, "Path", "/opt/zindle \"2\"\\bin"), RegResult::ERROR_SUCCESS);
    EXPECT_EQ(host::regCloseKey(key), RegResult::ERROR_SUCCESS);
    // The handle is dead after the first close, and closing it again is reported as an error.
    EXPECT_EQ(host::regCloseKey(key), RegResult::ERROR_INVALID_HANDLE);

    // Another spelling of the same path, with a backslash at its end, still finds the key.
    ASSERT_EQ(host::regOpenKey(RegRoot::HKEY_LOCAL_MACHINE, "software\\QUILLSTONE\\zindle 2\\1.0\\", key),
              RegResult::ERROR_SUCCESS);
    std::uint32_t d = 0;
    EXPECT_EQ(host::regQueryDword(key, "opt_sound", d), RegResult::ERROR_SUCCESS);
    EXPECT_EQ(d, 1u);
    std::string s;
    EXPECT_EQ(host::regQueryString(key, "PATH", s), RegResult::ERROR_SUCCESS);
    // Quotes and backslashes in the text come back just as they were set.
    EXPECT_EQ(s, "/opt/zindle \"2\"\\bin");
    EXPECT_EQ(host::regQueryDword(key, "OPT_MUSIC", d), RegResult::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(host::regQueryDword(key, "Path", d), RegResult::ERROR_MORE_DATA);  // a text is no DWORD

    // A short buffer is told the size it needs.
    host::RegType type = host::RegType::REG_NONE;
    char small[4];
    std::uint32_t size = sizeof small;
    EXPECT_EQ(host::regQueryValue(key, "Path", type, small, size), RegResult::ERROR_MORE_DATA);
    // The size counts the closing zero: the text has 19 characters, so 20 bytes are asked for.
    EXPECT_EQ(size, s.size() + 1);
    EXPECT_EQ(host::regFlushKey(key), RegResult::ERROR_SUCCESS);
    host::regCloseKey(key);

    // The parent of a key exists too; the same key under another root does not; another value
    // replaces the old one in place.
    EXPECT_EQ(host::regOpenKey(RegRoot::HKEY_LOCAL_MACHINE, "SOFTWARE\\Quillstone", key), RegResult::ERROR_SUCCESS);
    host::regCloseKey(key);
    EXPECT_EQ(host::regOpenKey(RegRoot::HKEY_CURRENT_USER, kKey, key), RegResult::ERROR_FILE_NOT_FOUND);
    // Creating a key that exists opens it. The spelling from the first creation stays in the file,
    // as the checks on the text below show.
    ASSERT_EQ(host::regCreateKey(RegRoot::HKEY_LOCAL_MACHINE, "Software\\quillstone\\Zindle 2\\1.0", key),
              RegResult::ERROR_SUCCESS);
    // The name differs from OPT_SOUND in case alone, so the old line gets the new number and keeps
    // its old name.
    host::regSetDword(key, "Opt_Sound", 0);
    host::regCloseKey(key);
    const std::string text = storeText();
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillstone\\Zindle 2\\1.0]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"OPT_SOUND\"=dword:00000000"), std::string::npos) << text;
    EXPECT_EQ(text.find("[HKEY_LOCAL_MACHINE\\Software"), std::string::npos) << text;
}

TEST_F(Registry, ADamagedStoreReadsAsFarAsItCan) {
    {
        std::ofstream out(home + "/registry.reg");
        // Only Y is well formed, and its hexadecimal 2a is 2 * 16 + 10 = 42. The faulty lines
        // before it must not stop the reading.
        out << "garbage\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=dword:zz\n\"Y\"=dword:0000002a\n\"Z\"=\"unended\n[\n";
    }
    host::RegistryKey key = 0;
    ASSERT_EQ(host::regOpenKey(RegRoot::HKEY_LOCAL_MACHINE, "A", key), RegResult::ERROR_SUCCESS);
    std::uint32_t d = 0;
    // A value whose number cannot be read counts as missing, not as zero.
    EXPECT_EQ(host::regQueryDword(key, "X", d), RegResult::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(host::regQueryDword(key, "Y", d), RegResult::ERROR_SUCCESS);
    EXPECT_EQ(d, 42u);
    host::regCloseKey(key);
}

// A store another program rewrote, in place with the same size or by replacing the file, is read anew.
TEST_F(Registry, AStoreChangedByAnotherProgramIsReadAnew) {
    const auto write = [&](const std::string& path, int value) {
        std::ofstream(path) << "[HKEY_LOCAL_MACHINE\\A]\n\"Y\"=dword:000000" << value << "\n";
    };
    write(home + "/registry.reg", 42);
    host::RegistryKey key = 0;
    ASSERT_EQ(host::regOpenKey(RegRoot::HKEY_LOCAL_MACHINE, "A", key), RegResult::ERROR_SUCCESS);
    std::uint32_t d = 0;
    ASSERT_EQ(host::regQueryDword(key, "Y", d), RegResult::ERROR_SUCCESS);
    EXPECT_EQ(d, 0x42u);
    write(home + "/registry.reg", 43);
    ASSERT_EQ(host::regQueryDword(key, "Y", d), RegResult::ERROR_SUCCESS);
    EXPECT_EQ(d, 0x43u);
    write(home + "/other.reg", 44);
    ASSERT_EQ(std::rename((home + "/other.reg").c_str(), (home + "/registry.reg").c_str()), 0);
    ASSERT_EQ(host::regQueryDword(key, "Y", d), RegResult::ERROR_SUCCESS);
    EXPECT_EQ(d, 0x44u);
    host::regCloseKey(key);
}

// Two programs writing at once lose nothing: every write is a locked read-change-replace.
TEST_F(Registry, ConcurrentWritersKeepEveryValue) {
    // Each value is w * 100 + i, and i stays below 25, so no two writers share a number: writer 3
    // ends with 324. A lost or mixed-up write therefore shows.
    constexpr int kWriters = 4, kValues = 25;
    host::RegistryKey key = 0;
    // The key is made before the forks, so the children merely open it and compete over values
    // alone.
    ASSERT_EQ(host::regCreateKey(RegRoot::HKEY_LOCAL_MACHINE, kKey, key), RegResult::ERROR_SUCCESS);
    host::regCloseKey(key);
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = fork();
        // A failed check in a child would not reach the parent's test result, so the child reports
        // through its exit code. _exit ends it without running the test program's own cleanup a
        // second time.
        if (children[w] == 0) {
            host::RegistryKey k = 0;
            if (host::regOpenKey(RegRoot::HKEY_LOCAL_MACHINE, kKey, k) != RegResult::ERROR_SUCCESS) _exit(1);
            for (int i = 0; i < kValues; ++i) {
                if (host::regSetDword(k, "V" + std::to_string(w) + "_" + std::to_string(i), w * 100 + i) !=
                    RegResult::ERROR_SUCCESS) {
                    _exit(1);
                }
            }
            _exit(0);
        }
    }
    for (pid_t c : children) {
        int status = 0;
        // All writers must have finished before the parent reads the store.
        waitpid(c, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(host::regOpenKey(RegRoot::HKEY_LOCAL_MACHINE, kKey, key), RegResult::ERROR_SUCCESS);
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kValues; ++i) {
            std::uint32_t d = 0;
            ASSERT_EQ(host::regQueryDword(key, "V" + std::to_string(w) + "_" + std::to_string(i), d),
                      RegResult::ERROR_SUCCESS);
            EXPECT_EQ(d, static_cast<std::uint32_t>(w * 100 + i));
        }
    }
    host::regCloseKey(key);
}

// The store is the user's file: lines we do not read stay where they stood through any number of
// writes, and only the values set are written anew.
TEST_F(Registry, ForeignLinesSurviveEveryWrite) {
    // Mixed in with good values are lines that do not read as values: hex data, an unended text, a
    // number of nine digits, junk after a text and a lone bracket. The last line ends in CR LF,
    // which must survive too.
    const std::string original =
        "before any section\n"
        "; a comment at the top\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillstone\\Zindle 2\\1.0]\n"
        "; the user's note\n"
        "\"OPT_SOUND\"=dword:00000001\n"
        "\"Bin\"=hex:01,02,03\n"
        "\"Open\"=\"unterminated\n"
        "\"Big\"=dword:123456789\n"
        "\"Trailing\"=\"text\" junk\n"
        "\"OPT_MUSIC\"=dword:00000001\n"
        "\n"
        "[\n"
        "; between sections\n"
        "[HKEY_LOCAL_MACHINE\\Other]\n"
        "\"Keep\"=\"me\"\r\n";
    {
        // Binary mode keeps the line ends as written here.
        std::ofstream out(home + "/registry.reg", std::ios::binary);
        out << original;
    }
    host::RegistryKey key = 0;
    ASSERT_EQ(host::regOpenKey(RegRoot::HKEY_LOCAL_MACHINE, kKey, key), RegResult::ERROR_SUCCESS);
    for (int i = 0; i < 3; ++i) {
        // The three rounds set 0, 1 and 0, so the file ends with 0. OPT_NEW is set three times and
        // must still appear once.
        EXPECT_EQ(host::regSetDword(key, "OPT_SOUND", i % 2), RegResult::ERROR_SUCCESS);
        EXPECT_EQ(host::regSetDword(key, "OPT_NEW", 7), RegResult::ERROR_SUCCESS);
    }
    host::regCloseKey(key);
    ASSERT_EQ(host::regCreateKey(RegRoot::HKEY_CURRENT_USER, "Fresh", key), RegResult::ERROR_SUCCESS);
    host::regSetString(key, "Name", "x");
    host::regCloseKey(key);

    std::string expected = original;
    // Asserts that the old text is there, so a slip in the expectation is not passed over
    // silently.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace("\"OPT_SOUND\"=dword:00000001\n", "\"OPT_SOUND\"=dword:00000000\n");
    // A new value goes right behind OPT_MUSIC, ahead of the blank line and the lone bracket.
    replace("\"OPT_MUSIC\"=dword:00000001\n", "\"OPT_MUSIC\"=dword:00000001\n\"OPT_NEW\"=dword:00000007\n");
    // A new key is added at the end of the file, set off by a blank line.
    expected += "\n[HKEY_CURRENT_USER\\Fresh]\n\"Name\"=\"x\"\n";
    EXPECT_EQ(storeText(), expected);

    // What could be read still reads; what could not is still not a value.
    ASSERT_EQ(host::regOpenKey(RegRoot::HKEY_LOCAL_MACHINE, "Other", key), RegResult::ERROR_SUCCESS);
    std::string s;
    EXPECT_EQ(host::regQueryString(key, "Keep", s), RegResult::ERROR_SUCCESS);
    // The CR at the end of that line is not part of the value.
    EXPECT_EQ(s, "me");
    host::regCloseKey(key);
}

// A save removes the temporary files of writers that died mid-save, never one of a live process.
TEST_F(Registry, AnInterruptedSaveLeavesNothingBehindAtTheNextSave) {
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    // Waiting clears away the ended child, so its number no longer belongs to a process.
    waitpid(dead, nullptr, 0);
    const std::string deadTemp = home + "/registry.reg.tmp" + std::to_string(dead);
    // The parent of this test process is running, which makes its number a live one.
    const std::string liveTemp = home + "/registry.reg.tmp" + std::to_string(getppid());
    // What follows tmp here is no process number, so the file is not taken for a leftover.
    const std::string other = home + "/registry.reg.tmpx1";
    for (const auto& path : {deadTemp, liveTemp, other}) std::ofstream(path) << "half";
    host::RegistryKey key = 0;
    // Creating the key saves the store, and that save does the clearing.
    ASSERT_EQ(host::regCreateKey(RegRoot::HKEY_LOCAL_MACHINE, kKey, key), RegResult::ERROR_SUCCESS);
    host::regCloseKey(key);
    EXPECT_FALSE(std::filesystem::exists(deadTemp));
    EXPECT_TRUE(std::filesystem::exists(liveTemp));
    EXPECT_TRUE(std::filesystem::exists(other));
}
