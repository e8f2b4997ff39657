// Finding objects by name or path, as scripts and components name them.
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Roots in creation order, each with its children:
//   Canvas / WinMenu / GarageText
//          / PauseMenu (inactive) / Resume
//   Jeep / Body / Door
//   Door
//   Shadow / Canvas / WinMenu / GarageText      (a deeper copy of the first path)
class FindByPath : public ::testing::Test {
protected:
    void SetUp() override {
        add("Canvas", "");
        add("Canvas/WinMenu", "Canvas");
        add("Canvas/WinMenu/GarageText", "Canvas/WinMenu");
        add("Canvas/PauseMenu", "Canvas");
        add("Canvas/PauseMenu/Resume", "Canvas/PauseMenu");
        add("Jeep", "");
        add("Jeep/Body", "Jeep");
        add("Jeep/Body/Door", "Jeep/Body");
        add("Door", "");
        add("Shadow", "");
        add("Shadow/Canvas", "Shadow");
        add("Shadow/Canvas/WinMenu", "Shadow/Canvas");
        add("Shadow/Canvas/WinMenu/GarageText", "Shadow/Canvas/WinMenu");
        objects_["Canvas/PauseMenu"]->setActive(false);
    }

    // Creates the object at a full path (its name is the last part) under `parent`.
    void add(const std::string& full, const std::string& parent) {
        std::string name = full.substr(full.rfind('/') + 1);
        objects_[full] = engine_.createObject(
            name, parent.empty() ? nullptr : &objects_.at(parent)->transform());
    }

    // The full path of what a lookup found; "none" for nothing.
    std::string found(eng::Object* o) const {
        for (auto& [full, object] : objects_)
            if (object == o) return full;
        return o ? "an object not made here" : "none";
    }

    eng::Engine engine_;
    std::map<std::string, eng::Object*> objects_;
};

TEST_F(FindByPath, NamesAndPathsStartAnywhereAndASlashAnchorsAtARoot) {
    struct Case {
        const char* path;
        const char* active;   // what find() gives
        const char* inactive; // what findIncludingInactive() gives
    } cases[] = {
        // a path of names starts at any object: WinMenu is not a root
        {"WinMenu/GarageText", "Canvas/WinMenu/GarageText", "Canvas/WinMenu/GarageText"},
        {"Body/Door", "Jeep/Body/Door", "Jeep/Body/Door"},
        {"Canvas/WinMenu/GarageText", "Canvas/WinMenu/GarageText", "Canvas/WinMenu/GarageText"},
        // the shallowest match wins, roots first: the root Door, not the jeep's
        {"Door", "Door", "Door"},
        {"GarageText", "Canvas/WinMenu/GarageText", "Canvas/WinMenu/GarageText"},
        // a leading slash anchors the first name at a root
        {"/Canvas/WinMenu/GarageText", "Canvas/WinMenu/GarageText", "Canvas/WinMenu/GarageText"},
        {"/Shadow/Canvas/WinMenu", "Shadow/Canvas/WinMenu", "Shadow/Canvas/WinMenu"},
        {"/WinMenu/GarageText", "none", "none"},
        {"/Body/Door", "none", "none"},
        {"/Door", "Door", "Door"},
        // each name is the parent of the next, with nothing skipped
        {"Canvas/GarageText", "none", "none"},
        {"Jeep/Door", "none", "none"},
        // inactive objects are found only when asked for
        {"Resume", "none", "Canvas/PauseMenu/Resume"},
        {"PauseMenu/Resume", "none", "Canvas/PauseMenu/Resume"},
        // malformed paths name nothing
        {"", "none", "none"},
        {"/", "none", "none"},
        {"WinMenu//GarageText", "none", "none"},
        {"WinMenu/", "none", "none"},
        {"Nobody", "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(found(engine_.find(c.path)), c.active);
        EXPECT_EQ(found(engine_.findIncludingInactive(c.path)), c.inactive);
    }
}

TEST_F(FindByPath, DestroyedObjectsAreNotFound) {
    engine_.destroy(objects_["Canvas/WinMenu"]);
    // marked for the end of the frame: already gone from lookups, and the copy is next
    EXPECT_EQ(found(engine_.find("WinMenu/GarageText")), "Shadow/Canvas/WinMenu/GarageText");
    EXPECT_EQ(found(engine_.find("/Canvas/WinMenu/GarageText")), "none");
}

} // namespace
