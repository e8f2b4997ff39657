// Designer fields whose value is allocated, looped over or counted in an int declare
// their range: a value outside is a data error naming the file, the JSON path, the range
// and the value, and nothing of the scene is built.
#include "platform/core/log.h"
#include "platform/data/json.h"
#include "support/scene_fixture.h"

using offroad::testing::SceneFixture;

namespace {

class FieldRanges : public SceneFixture {};

} // namespace

TEST_F(FieldRanges, ValuesOutsideAreDataErrorsNamingFilePathRangeAndValue) {
    struct Case {
        const char* component;
        const char* fields; // the fields object of the scene's one component
        const char* path;   // below /objects/0/components/0/fields
        const char* range;
        const char* shown; // the value as the error shows it
    } cases[] = {
        {"CubemapController", R"({"cubemapSize": 100000})", "/cubemapSize", "from 1 to 2048",
         "100000"},
        {"CubemapController", R"({"refreshRate": 1000000000})", "/refreshRate", "from -60 to 60",
         "1000000000"},
        {"ReflectionQuality", R"({"sizes": [0, 128, 256, 65536]})", "/sizes/3", "from 0 to 2048",
         "65536"},
        {"JeepModel", R"({"treadBlocks": 1073741824})", "/treadBlocks", "from 0 to 64",
         "1073741824"},
        {"SkidMarks", R"({"maxMarks": 1e9})", "/maxMarks", "from 0 to 10000", "1000000000.0"},
        {"turntableDriver", R"({"callsPerSecond": -3})", "/callsPerSecond", "from 0 to 1000", "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " " + c.fields);
        eng::LogCapture log;
        loadInline(std::string(R"({"objects": [{"name": "Thing", "components": [{"class": ")") +
                       c.component + R"(", "fields": )" + c.fields + "}]}]}",
                   "ranges");
        EXPECT_TRUE(engine().lastLoadFailed());
        ASSERT_FALSE(log.lines().empty());
        const std::string& err = log.lines().front().text;
        EXPECT_NE(err.find("<scene ranges>"), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("/objects/0/components/0/fields") + c.path),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find(c.range), std::string::npos) << err;
        EXPECT_NE(err.find(c.shown), std::string::npos) << err;
        EXPECT_EQ(find("Thing"), nullptr);
    }
}
