// The route map of puzzle mode: its nodes, the choice screen, and the stage maps each node plays.
#pragma once
#include <cstdint>

struct RouteNode {
    std::int16_t x, y;         // the node's point on the route map picture
    std::int16_t left, right;  // successors; 0 for the top row
};

inline constexpr int ROUTE_NODES = 28;
inline constexpr int ROUTE_WALK_STEPS = 56;
extern const RouteNode routeNodes[ROUTE_NODES];
inline constexpr std::int16_t routeWalkFrames[6] = {0, 1, 2, 3, 2, 1};

extern std::int16_t routeNode;    // 0 before the first choice of a game, then 1..27
extern std::int16_t routeChoice;  // 0 left, 1 right: the direction last chosen

// The route map screen at node n (0..20); returns the node chosen next.
std::int16_t chooseRoute(std::int16_t n);

// The successor of node n in direction d (0 left, 1 right).
std::int16_t routeSuccessor(std::int16_t n, std::int16_t d);
// The "MAP" stage number that a puzzle stage plays.
int puzzleMapNumber(int gameMode, int course, int node, int stageInRound);
