// Finding the main window of another program of ours, and raising it: each program's main window
// answers on a local socket in the per-user home named after its class.
#pragma once
#include <string>

namespace host::detail {

// Starts answering for this program's main window (when no live program of the same class does).
void listenForFinders(const std::string& className, const std::string& caption);
// Answers the requests waiting (from the message pumps); never blocks for long.
void answerFinders();
// Stops answering and removes the socket.
void stopListening();
// Asks the main window of class `className` whether its caption is `caption`; with `raise`, asks it
// to come to the front. False when no such window answers.
bool askWindow(const std::string& className, const std::string& caption, bool raise);

}  // namespace host::detail
