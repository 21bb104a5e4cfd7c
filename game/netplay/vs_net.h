// The round-opening exchange of the network VS loop, on its own so that it can be driven alone.
#pragma once

// The host sends the round's random table until the joiner has it, then "start" until "OK" comes.
// false when network play must end.
bool hostRoundHandshake();
// The joiner takes the host's table, answers "send", then answers "start" with "OK".
bool joinerRoundHandshake();
