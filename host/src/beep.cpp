#include <atomic>

#include "beep_hooks.h"
#include "host/system.h"

namespace host {
namespace {
std::atomic<int> beeps{0};
}

// There is no speaker to sound here; the beep is only counted (tests ask for the count).
void beep(std::uint32_t, std::uint32_t) { ++beeps; }

namespace detail {
int beepCount() { return beeps.load(); }
}  // namespace detail

}  // namespace host
