#pragma once

#include <string>

namespace eng {
class KeyValueStore;
}

namespace offroad {

// Shares of the time limit left at the finish that earn the second and the third
// star. The route autopilot, a careful driver, leaves 14 % (location 10) to 26 %
// (location 1) and so earns two; three ask for a clean run faster than it.
inline constexpr float kTwoStarShare = 0.10f;
inline constexpr float kThreeStarShare = 0.30f;

// One to three stars for a won race with `timeLeft` of `timeToWin` seconds left.
int starsFor(float timeLeft, float timeToWin);

// The location number of a race scene ("1" .. "10"), 0 for any other scene.
int locationNumber(const std::string& sceneName);

// Store keys of a location's best finish time (float, seconds) and best stars (int);
// absent until the location is first won.
std::string bestTimeKey(int location);
std::string starsKey(int location);

// What the win panel shows of a won race after it was recorded.
struct RaceRecord {
    float bestTime = 0;   // seconds: the location's best, this race included
    bool newBest = false; // this race beat a best time stored before
    int bestStars = 0;    // the location's most stars, this race included
};

// Records a won race of location 1..10: its time (seconds) and stars, each stored
// only when better than the stored one (a shorter time, more stars). Location 0
// stores nothing and gives this race's own figures.
RaceRecord recordWin(eng::KeyValueStore& store, int location, float raceTime, int stars);

// The best stars stored for a location, 0 when it was never won (or the stored
// value is out of 0..3).
int storedStars(const eng::KeyValueStore& store, int location);

} // namespace offroad
