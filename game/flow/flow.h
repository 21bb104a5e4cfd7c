// The top-level flow: opening, attract cycle, credits, select screens and the mode dispatch.
#pragma once

// Runs the game; never returns.
[[noreturn]] void runGameFlow();
