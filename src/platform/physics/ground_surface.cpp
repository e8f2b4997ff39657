/*
 * Stores ground surfaces in a list and finds them by name; callers hold on to positions, which
 * stay valid because entries are replaced in place or appended, never removed. An unknown name or
 * a bad index falls back to entry 0, which the constructor creates. Loading JSON checks the whole
 * text first, then passes each entry through the same add-or-replace step as a single surface.
 */
#include "platform/physics/ground_surface.h"

#include "platform/core/log.h"
#include "platform/data/data_error.h"
#include "platform/data/json.h"

#include <algorithm>

namespace eng {

SurfaceTable::SurfaceTable() {
    // The rest come from the data file; without it every collider drives on this one.
    surfaces_.push_back(GroundSurface{"default"});
}

int SurfaceTable::indexOf(const std::string& name) const {
    for (size_t i = 0; i < surfaces_.size(); ++i)
        if (surfaces_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SurfaceTable::resolve(const std::string& name) const {
    if (name.empty()) return 0;
    int i = indexOf(name);
    if (i >= 0) return i;
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        Log::warning("physics: unknown ground surface '" + name + "'; using the default");
    }
    return 0;
}

const GroundSurface& SurfaceTable::at(int index) const {
    if (index < 0 || index >= size()) return surfaces_[0];
    return surfaces_[index];
}

int SurfaceTable::set(const GroundSurface& surface) {
    int i = indexOf(surface.name);
    if (i >= 0) {
        // Overwriting in place keeps the index and any pointer to this entry valid, and both then
        // see the new values.
        surfaces_[i] = surface;
        return i;
    }
    surfaces_.push_back(surface);
    return size() - 1;
}

void SurfaceTable::loadJson(const std::string& text, const std::string& file) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::exception& e) { // a syntax error, or a number out of range
        throw DataError(file, "", "well-formed JSON", std::string("a syntax error: ") + e.what());
    }
    if (!j.is_object() || !j.contains("surfaces") || !j["surfaces"].is_array())
        throw DataError(file, "", "an object {\"surfaces\": [...]}", j.type_name());
    const Json& list = j["surfaces"];
    // Entries are gathered here first, so a bad one late in the list throws before the table has
    // changed.
    std::vector<GroundSurface> read;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = "/surfaces/" + std::to_string(i);
        const Json& e = list[i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
            throw DataError(file, at, "a surface {\"name\", \"grip\", \"rollingDrag\"}", e.dump());
        // Keys left out keep the struct's defaults, even when the name already exists: {"name":
        // "default", "grip": 0.8} sets entry 0 to grip 0.8 and rolling drag 0.015.
        GroundSurface s;
        s.name = e["name"].get<std::string>();
        for (auto& [key, value] : e.items()) {
            if (key == "name") continue;
            float* target = key == "grip"          ? &s.grip
                            : key == "rollingDrag" ? &s.rollingDrag
                                                   : nullptr;
            if (!target)
                throw DataError(file, at + "/" + key, "grip or rollingDrag", "\"" + key + "\"");
            // The type test must come first, since get<float>() on a string would throw the JSON
            // library's own exception instead of DataError.
            if (!value.is_number() || value.get<float>() < 0)
                throw DataError(file, at + "/" + key, "a number of at least 0", value.dump());
            *target = value.get<float>();
        }
        read.push_back(s);
    }
    // A name listed twice ends up as one surface with the later entry's values.
    for (const GroundSurface& s : read)
        set(s);
}

} // namespace eng
