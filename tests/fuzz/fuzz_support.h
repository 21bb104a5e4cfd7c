// What every harness shares: a headless host with a home and a program directory of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Once, from LLVMFuzzerInitialize: the headless host, a fresh home and program directory in a
// temporary folder (on /dev/shm when there is one, so the many small writes cost little).
void setUp();
// The run's folder, removed at exit; the home is <dir>/home, the program directory <dir>/bin.
const std::string& dir();
std::string home();
std::string bin();
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
std::string readFile(const std::string& path);

}  // namespace fuzz
