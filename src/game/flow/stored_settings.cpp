/*
 * Reads integers from the engine's store and tests each one before handing it on, so callers can
 * use the result directly as an index.
 */
#include "game/flow/stored_settings.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "vehicles/jeep_resources.h"

namespace offroad {

int storedLanguage(eng::Engine& engine) {
    int language = engine.store().getInt("language");
    if (language == 0 || language == 1) return language;
    eng::Log::warning("stored language " + std::to_string(language) +
                      " is not 0 or 1; showing the first language");
    return 0;
}

int storedCarIndex(eng::Engine& engine) {
    int carIndex = engine.store().getInt("carIndex");
    if (jeepExists(carIndex)) return carIndex;
    eng::Log::warning("stored carIndex " + std::to_string(carIndex) +
                      " names no jeep; taking the first jeep");
    return 0;
}

const std::string& textIn(const std::vector<std::string>& texts, int language) {
    // Static because a reference to it is returned. A reference into texts lasts only while the
    // caller's vector lives unchanged.
    static const std::string none;
    if (language < 0 || static_cast<size_t>(language) >= texts.size()) return none;
    return texts[static_cast<size_t>(language)];
}

} // namespace offroad
