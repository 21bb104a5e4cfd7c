// The headless trace: one line per event, "<ms> <kind> <fields>", written to ZINDLE_TRACE.
#pragma once
#include <string>

namespace host::detail {

// Writes one line stamped with the current clock (the stamp does not advance a virtual clock).
void trace(const std::string& kindAndFields);
// Quotes a text for a trace field: "..." with backslash and quote escaped, line breaks as \n.
std::string quoted(const std::string& text);
void flushTrace();
// Whether anything reads the trace (a file or a tap), so costly fields can be left out otherwise.
bool traceRead();
// Test hook: every traced line (without its stamp) is handed to the tap too; nullptr removes it.
void setTraceTap(void (*tap)(const std::string& kindAndFields));

}  // namespace host::detail
