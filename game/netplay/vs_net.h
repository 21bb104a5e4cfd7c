// The round-opening exchange and the frames of a round of the network VS loop, on their own so that
// they can be driven alone.
#pragma once

struct TwoFieldRules;

// The host sends the round's random table until the joiner has it, then "start" until "OK" comes.
// false when network play must end.
bool hostRoundHandshake();
// The joiner takes the host's table, answers "send", then answers "start" with "OK".
bool joinerRoundHandshake();
// A round's frames once its stage is set up: the head wait, then a frame for each pair of key words
// until the round events end the round; false when network play must end.
bool playNetRoundFrames(const TwoFieldRules& rules);
