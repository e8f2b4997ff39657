/*
 * Feeds scene text to the engine as inline JSON and checks both ways it can go. Broken text must
 * fail the load, log where and why, and leave no object behind; good text must produce components
 * whose fields and operations can be reached by name through the component registry. The table
 * test registers its text under one scene name, asks for that scene, steps a frame and then reads
 * the outcome from the engine and the captured log. The log capture has to exist before the call
 * whose messages it should hold.
 */
#include "platform/core/log.h"
#include "platform/data/component_registry.h"
#include "platform/data/json.h"
#include "platform/data/object_builder.h"
#include "probe.h"
#include "support/scene_fixture.h"

using namespace offroad::testing;

namespace {

class SceneData : public SceneFixture {
protected:
    SceneData() {
        // Probe is registered before a test loads a scene that names it as a component class.
        Probe::registerOnce();
        engine().setBuildList({"bad"});
    }
};

} // namespace

TEST_F(SceneData, BadFilesNameTheFileThePathAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* path;     // JSON path the error must name
        const char* expected; // words of what was expected
    };
    // The number cases fail at different limits. 1e999 is too big even for a double, so the text
    // itself is rejected at "/". 1e300 fits a double but not a float, whose limit is about 3.4e38.
    // As a list item, 3.4e38 is whole but far above 2147483647, so it fails on range where 2.5
    // fails for not being whole.
    const Case cases[] = {
        {R"({"objects": [ {"name": "A",, } ]})", "/", "well-formed JSON"},
        {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "/", "well-formed JSON"},
        {R"({"objects": [{"name": "A", "components": [{"class": "NoSuchThing"}]}]})",
         "/objects/0/components/0/class", "a known component class"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"nope": 1}}]}]})",
         "/objects/0/components/0/fields/nope", "a field of Probe"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"speed": "fast"}}]}]})",
         "/objects/0/components/0/fields/speed", "a number"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"numbers": [1, 2.5]}}]}]})",
         "/objects/0/components/0/fields/numbers/1", "an integer"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"numbers": [1, 3.4e38]}}]}]})",
         "/objects/0/components/0/fields/numbers/1", "a 32-bit integer"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"speed": 1e300}}]}]})",
         "/objects/0/components/0/fields/speed", "a number in float range"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"class": "Probe", "fields": {"other": "Missing/Thing"}}]}]}]})",
         "/objects/0/children/0/components/0/fields/other", "a reference"},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position", "3 numbers"},
        {R"({"objects": [{"name": "A", "colour": 3}]})", "/objects/0/colour", "one of name"},
        {R"({"things": []})", "/", "a scene"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case makes front() this case's first message; a shared one would
        // keep showing the first case's error.
        eng::LogCapture log;
        host().scenes().addInlineScene("bad", c.json);
        engine().loadScene("bad");
        step(1);
        EXPECT_TRUE(engine().lastLoadFailed());
        // Stops here on an empty log, because front() on an empty list is undefined.
        ASSERT_FALSE(log.lines().empty());
        const std::string& err = log.lines().front().text;
        EXPECT_NE(err.find("<scene bad>"), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("at ") + c.path), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_NE(err.find("found"), std::string::npos) << err;
        // Nothing of a bad scene stays behind.
        EXPECT_EQ(engine().findIncludingInactive("A"), nullptr);
    }
}

TEST_F(SceneData, FieldsPrintBackAsJsonAndOperationsAreCallable) {
    loadInline(R"({"objects": [{"name": "A", "components": [{"class": "Probe",
                   "fields": {"label": "x", "numbers": [3, 4], "speed": 2.5, "other": "A"}}]}]})");
    auto& reg = eng::ComponentRegistry::instance();
    auto* p = reg.componentOf(*find("A"), "Probe");
    ASSERT_NE(p, nullptr);
    const eng::ClassInfo* info = reg.find("Probe");
    EXPECT_EQ(info->field("numbers")->write(*p).dump(), "[3,4]");
    // A reference is written back as the name of the object it points to, here the probe's own
    // object.
    EXPECT_EQ(info->field("other")->write(*p).dump(), "\"A\"");
    EXPECT_EQ(info->field("speed")->write(*p).dump(), "2.5");
    // Operation arguments are passed as text: "7" arrives in the list as the number 7, and text
    // that is no number throws to the caller.
    info->operation("Add")->call(*p, {"7"});
    EXPECT_EQ(info->field("numbers")->write(*p).dump(), "[3,4,7]");
    EXPECT_THROW(info->operation("Add")->call(*p, {"seven"}), std::invalid_argument);
}

TEST_F(SceneData, MissingPrefabIsReportedNotFatal) {
    eng::LogCapture log;
    EXPECT_EQ(eng::loadPrefab("Cars/noSuchPrefab"), nullptr);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "Cars/noSuchPrefab"));
}
