/*
 * Drives the save problem notice through a store whose failure the tests can switch on and off.
 * The fixture hands that store to the engine and keeps a pointer to it, so a test changes
 * `problem`, steps frames and then looks for the notice component. Two small inline scenes show
 * whether the notice outlives a scene change.
 */
#include "game/flow/save_problem_notice.h"
#include "support/scene_fixture.h"

#include <map>

using namespace offroad;
using namespace offroad::testing;

namespace {

// A store that keeps ints and reports that it cannot save while `problem` is set.
class UnsavableStore final : public eng::KeyValueStore {
public:
    std::map<std::string, int> values;
    std::string problem;
    std::string file = "/data/offroad/store.db";

    bool hasKey(const std::string& key) const override { return values.count(key) != 0; }
    int getInt(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? 0 : it->second;
    }
    float getFloat(const std::string& key) const override { return float(getInt(key)); }
    void setInt(const std::string& key, int value) override { values[key] = value; }
    // The fraction is dropped, so 0.75 reads back as 0 from either getter.
    void setFloat(const std::string& key, float value) override { values[key] = int(value); }
    bool isFloat(const std::string&) const override { return false; }
    void commit() override {}
    std::string saveProblem() const override { return problem; }
    const std::string& path() const override { return file; }
};

class Notice : public SceneFixture {
protected:
    Notice() {
        auto owned = std::make_unique<UnsavableStore>();
        // Taken before the move, which leaves `owned` null; the engine owns the store from then
        // on.
        store = owned.get();
        engine().setStore(std::move(owned));
        host().scenes().addInlineScene("a", R"({"objects": [{"name": "A"}]})");
        host().scenes().addInlineScene("b", R"({"objects": [{"name": "B"}]})");
    }
    // Searches afresh at each call, so no pointer is kept across a scene load or the notice's
    // removal; null means none is showing.
    SaveProblemNotice* notice() { return engine().findComponent<SaveProblemNotice>(); }
    UnsavableStore* store = nullptr;
};

} // namespace

TEST(SaveProblemText, NamesTheFileInEitherLanguage) {
    EXPECT_EQ(SaveProblemNotice::text(0, "/p/store.db"), "Progress cannot be saved: /p/store.db");
    EXPECT_EQ(SaveProblemNotice::text(1, "/p/store.db"),
              "Прогресс не может быть сохранён: /p/store.db");
}

TEST_F(Notice, ShowsOnceASessionOverEveryScene) {
    loadScene("a");
    step(30);
    EXPECT_EQ(notice(), nullptr) << "saving works: nothing to tell";

    store->problem = "database or disk is full";
    step(1);
    ASSERT_NE(notice(), nullptr);
    loadScene("b"); // the notice stays over the next scene
    ASSERT_NE(notice(), nullptr);
    stepSeconds(SaveProblemNotice::kShowSeconds + 0.5f);
    EXPECT_EQ(notice(), nullptr) << "the notice goes after a few seconds";

    // Clearing the problem first makes the next one a new failure, so the last check covers the
    // whole session and not just one unbroken problem.
    store->problem.clear();
    step(5);
    store->problem = "database or disk is full";
    stepSeconds(2);
    EXPECT_EQ(notice(), nullptr) << "told once a session";
}
