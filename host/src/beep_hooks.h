// Test hook of the beep.
#pragma once

namespace host::detail {

// How many beeps the program has made so far.
int beepCount();

}  // namespace host::detail
