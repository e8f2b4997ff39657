#pragma once

#include "platform/core/engine.h"

#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// A waypoint of the rivals' routes: the speed limit near it and, for random
// walks, the waypoints that may follow it. No behaviour of its own.
class wayPointScript : public eng::Component {
public:
    static void describe(eng::Fields<wayPointScript>& f);

    // Limit on the square of a bot's forward speed within 15 m, (m/s)²; 0 brakes every bot.
    float speed = 0;
    // Successors for a random walk, each with a wayPointScript; empty: a dead end.
    std::vector<eng::Ref<eng::Object>> nextTargets;
};

// Marks an object that holds a route's waypoints. No fields, no behaviour.
class wayScript : public eng::Component {
public:
    static void describe(eng::Fields<wayScript>&) {}
};

} // namespace offroad
