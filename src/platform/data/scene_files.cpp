/*
 * Finds a scene by name, either in text registered beforehand or in a file, and hands its parsed
 * JSON to the object builder. Errors in the data stop here: they are logged and counted, and the
 * caller sees only false. The build list is read separately and needs no instance.
 */
#include "platform/data/scene_files.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/data/object_builder.h"

namespace eng {

void SceneFiles::addInlineScene(const std::string& name, const std::string& json) {
    // Adding a name again replaces its text, so each name occurs once in the list.
    for (auto& [n, j] : inline_)
        if (n == name) {
            j = json;
            return;
        }
    inline_.emplace_back(name, json);
}

bool SceneFiles::loadScene(Engine& engine, const std::string& name) {
    std::string file;
    std::optional<std::string> text;
    // Inline text takes precedence over a scene file of the same name, and errors then show
    // "<scene NAME>" as the file.
    for (auto& [n, j] : inline_)
        if (n == name) {
            file = "<scene " + name + ">";
            text = j;
        }
    if (!text) {
        std::string rel = "scenes/" + name + ".json";
        auto path = Assets::resolve(rel);
        if (!path) {
            Log::error("scene '" + name + "' not found (looked for " + rel + ")");
            ++errors_;
            return false;
        }
        file = *path;
        text = Assets::readText(rel);
    }
    // Parsing and building share one handler, so malformed JSON and bad values each count as one
    // error.
    try {
        buildSceneFromJson(engine, parseJsonText(*text, file), file);
        return true;
    } catch (const DataError& e) {
        Log::error(e.what());
        ++errors_;
        return false;
    }
}

std::vector<std::string> SceneFiles::readBuildList() {
    const std::string rel = "scenes/build.json";
    auto text = Assets::readText(rel);
    if (!text) {
        Log::error("build list " + rel + " not found");
        return {};
    }
    try {
        Json j = parseJsonText(*text, rel);
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
            throw DataError(rel, "", "{\"scenes\": [names in build order]}",
                            LoadContext::describe(j));
        std::vector<std::string> names;
        for (size_t i = 0; i < j["scenes"].size(); ++i) {
            const Json& n = j["scenes"][i];
            // One bad entry rejects the whole list. There is no LoadContext here, so the path is
            // put together by hand: the third entry is /scenes/2.
            if (!n.is_string())
                throw DataError(rel, "/scenes/" + std::to_string(i), "a scene name",
                                LoadContext::describe(n));
            names.push_back(n.get<std::string>());
        }
        return names;
    } catch (const DataError& e) {
        Log::error(e.what());
        return {};
    }
}

} // namespace eng
