// Data files and the plain records read from them: fields by name, values left out
// kept, errors that name the file and the JSON path.
#include "platform/core/engine.h"
#include "platform/data/assets.h"
#include "platform/data/data_file.h"
#include "platform/data/record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rec {

// kPartCount sizes the arrays and has no entry in enumNames, so it cannot be a key in a file.
enum Part { kBody, kWheel, kPartCount };
// The argument picks the overload and its value is ignored. The array is static because the span
// still points into it after the return, and its order must follow Part: names[1] is kWheel.
std::span<const char* const> enumNames(Part) {
    static const char* names[] = {"body", "wheel"};
    return names;
}

struct Paint {
    std::array<eng::Color, kPartCount> colour;
    std::array<float, 2> shine{};
    std::string name = "plain";
    bool glossy = false;
};
// Ties JSON names to members. A name not listed here is an error, as "colours" is below; a listed
// one that the file leaves out keeps the member's value.
void describe(eng::RecordFields<Paint>& f) {
    f.keyed<Part>("colour", &Paint::colour)
        .field("shine", &Paint::shine)
        .field("name", &Paint::name)
        .field("glossy", &Paint::glossy);
}

} // namespace rec

namespace {

class DataFiles : public ::testing::Test {
protected:
    DataFiles() {
        // The process id keeps test runs going at the same time out of each other's directory.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("offroad_data_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // The roots outlive a test, so they are saved before being replaced and put back by the
        // destructor.
        oldRoots_ = eng::Assets::roots();
        eng::Assets::setRoots({dir_.string()});
    }
    ~DataFiles() override {
        eng::Assets::setRoots(oldRoots_);
        // Given an error code, remove_all reports a file error instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a DataFile opens it.
        std::ofstream(dir_ / name) << text;
    }
    // The JSON path of the error reading `key` of the file's text onto a paint.
    std::string errorPath(const std::string& text, const std::string& key = "p") {
        write("bad.json", text);
        try {
            // Opening stays inside the try, since text that is not a JSON object may be refused
            // here, before read is reached.
            eng::DataFile file(engine_, "bad.json");
            rec::Paint p;
            file.read(key, p);
        } catch (const eng::DataError& e) {
            EXPECT_NE(e.file().find("bad.json"), std::string::npos) << e.what();
            return e.path().empty() ? "/" : e.path();
        }
        // Matches no expected path, so a bad value that gets through shows up as a plain mismatch.
        return "(accepted)";
    }

    eng::Engine engine_;
    std::filesystem::path dir_;
    std::vector<std::string> oldRoots_;
};

TEST_F(DataFiles, ARecordReadOverAnotherChangesOnlyWhatItGives) {
    write("paints.json", R"({"base": {"colour": {"body": "#ff0000", "wheel": "#000000"},
                                     "shine": [0.5, 1], "name": "red"},
                            "gloss": {"colour": {"wheel": "#ffffff"}, "glossy": true}})");
    eng::DataFile file(engine_, "paints.json");
    rec::Paint base;
    file.read("base", base);
    // Starting from a copy makes base the source of what is left out: body stays red and shine[1]
    // stays 1, while wheel goes from black to white.
    rec::Paint gloss = base;
    file.read("gloss", gloss);
    EXPECT_EQ(gloss.colour[rec::kBody], eng::Color(1, 0, 0));
    EXPECT_EQ(gloss.colour[rec::kWheel], eng::Color(1, 1, 1));
    EXPECT_EQ(gloss.shine[1], 1.0f);
    EXPECT_EQ(gloss.name, "red");
    EXPECT_TRUE(gloss.glossy);
    EXPECT_FALSE(base.glossy);
    EXPECT_TRUE(file.has("gloss"));
    EXPECT_FALSE(file.has("matt"));
}

TEST_F(DataFiles, BadValuesNameTheirPath) {
    struct Case {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"p": {"colour": {"roof": "#ffffff"}}})", "/p/colour/roof"}, // not a part name
        {R"({"p": {"colour": {"body": 3}}})", "/p/colour/body"},
        {R"({"p": {"shine": [1, 2, 3]}})", "/p/shine"}, // two values, not three
        {R"({"p": {"colours": {}}})", "/p/colours"},    // no such field
        {R"({"p": [1]})", "/p"},
        {R"({"q": {}})", "/p"}, // missing
        {R"({"p": )", "/"},     // not JSON
        {R"([1, 2])", "/"},     // not an object
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorPath(c.text), c.path) << c.text;
}

TEST_F(DataFiles, MissingFilesAndUnknownKeysAreErrors) {
    EXPECT_THROW(eng::DataFile(engine_, "none.json"), eng::DataError);
    write("keys.json", R"({"body": 1, "wheels": 2})");
    eng::DataFile file(engine_, "keys.json");
    // "body" passes but "wheels" is not "wheel". Catching by hand, unlike EXPECT_THROW, lets the
    // path be checked too.
    try {
        file.onlyKeys(rec::enumNames(rec::kBody));
        ADD_FAILURE() << "a misspelt key was accepted";
    } catch (const eng::DataError& e) {
        EXPECT_EQ(e.path(), "/wheels");
    }
}

} // namespace
