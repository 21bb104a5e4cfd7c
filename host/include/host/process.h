// Stands in for starting another program: an argument vector, never a command shell.
#pragma once
#include <string>
#include <vector>

namespace host {

// Starts `program` (a path, or a bare name looked up beside our own program, then along PATH)
// with the arguments, in the working directory `currentDir` ("" keeps ours). Does not wait. False
// when it cannot be started.
bool createProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& currentDir);

// Splits an argument text into words at blanks; a double-quoted stretch stays one word.
std::vector<std::string> splitArguments(const std::string& text);

}  // namespace host
