/*
 * Rates a won race by the share of time left and keeps each location's best time and stars in the
 * key-value store. The two bests are judged separately, so one race can improve either without the
 * other.
 */
#include "game/race/race_results.h"

#include "platform/core/key_value_store.h"

#include <algorithm>
#include <charconv>

namespace offroad {

int starsFor(float timeLeft, float timeToWin) {
    // Written as a negation so that a NaN limit is caught along with zero and negative ones,
    // before the division. With a limit of 60 s, 12 s left is a share of 0.2 and earns two stars.
    if (!(timeToWin > 0)) return 1;
    const float share = timeLeft / timeToWin;
    if (share >= kThreeStarShare) return 3;
    if (share >= kTwoStarShare) return 2;
    return 1;
}

int locationNumber(const std::string& sceneName) {
    // A leading zero is refused, so "01" cannot pass for location 1.
    if (sceneName.empty() || sceneName.front() == '0') return 0;
    int n = 0;
    const char* end = sceneName.data() + sceneName.size();
    auto [at, error] = std::from_chars(sceneName.data(), end, n);
    // The whole name must be digits: "3a" parses as 3 but stops before the end, and gives 0.
    if (error != std::errc() || at != end) return 0;
    return n >= 1 && n <= 10 ? n : 0;
}

std::string bestTimeKey(int location) {
    return "best" + std::to_string(location);
}

std::string starsKey(int location) {
    return "stars" + std::to_string(location);
}

RaceRecord recordWin(eng::KeyValueStore& store, int location, float raceTime, int stars) {
    RaceRecord r{raceTime, false, stars};
    if (location == 0) return r;
    const std::string bestKey = bestTimeKey(location);
    // Tells a first win from a stored time. The first win is stored but is not a new best; after
    // that, 40 s beats a stored 41.5 s, while an equal time changes nothing.
    const bool hadBest = store.hasKey(bestKey);
    const float before = store.getFloat(bestKey);
    r.newBest = hadBest && raceTime < before;
    if (!hadBest || r.newBest)
        store.setFloat(bestKey, raceTime);
    else
        r.bestTime = before;
    const int starsBefore = storedStars(store, location);
    if (stars > starsBefore) store.setInt(starsKey(location), stars);
    r.bestStars = std::max(stars, starsBefore);
    return r;
}

int storedStars(const eng::KeyValueStore& store, int location) {
    const int stars = store.getInt(starsKey(location));
    return stars >= 0 && stars <= 3 ? stars : 0;
}

} // namespace offroad
