// Undo and redo of mapping edits by whole snapshots. The history works on a Show with outputs of
// its own; only the editor's selection after a restore needs the App.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/show.h"
#include "engine/engine.h"
#include "files/show_file.h"
#include "mapping/history.h"
#include "mapping/outputs.h"
#include "root/app.h"
#include "root/show_actions.h"
#include "tests/files/files_test_support.h"

namespace zul {
namespace {

class History : public ::testing::Test {
protected:
    test::NoDisplays noDisplays;
    Show show;
    Engine engine{show.comp};
    Outputs outputs{show.screens};
    MappingHistory history;
    void SetUp() override { newShow(show, engine, outputs); }
    // Uses at(), so asking for a screen or slice that does not exist throws instead of reading
    // past the end of the vector.
    Slice& slice(int screen = 0, int index = 0) { return show.screens.at(screen).slices.at(index); }
    // The x coordinate of the first grid point of the first slice. The tests move it to make a
    // change that a commit can see, and they expect it to start at 0 in a new show.
    float& pointX() { return slice().grid.points[0]; }
};

// The first commit only stores the current snapshot in committed and pushes no undo step. With
// both stacks empty, undo and redo return false and leave the show as it was.
TEST_F(History, FirstCommitOnlyRecordsTheStart) {
    mappingCommit(history, show);
    EXPECT_FALSE(history.committed.empty());
    EXPECT_TRUE(history.undo.empty());
    const std::string before = mappingSnapshot(show);
    EXPECT_FALSE(mappingUndo(history, show));
    EXPECT_FALSE(mappingRedo(history, show));
    EXPECT_EQ(mappingSnapshot(show), before);
}

// One real change gives exactly one undo step. The redo stack is dropped as soon as a different
// state is committed after an undo.
TEST_F(History, UndoAndRedoMoveAPointBackAndForth) {
    mappingCommit(history, show);
    pointX() += 0.1f;
    mappingCommit(history, show);
    mappingCommit(history, show);  // nothing changed in between: no second step
    EXPECT_EQ(history.undo.size(), 1u);
    ASSERT_TRUE(mappingUndo(history, show));
    EXPECT_NEAR(pointX(), 0, 1e-5);
    ASSERT_TRUE(mappingRedo(history, show));
    EXPECT_NEAR(pointX(), 0.1, 1e-5);
    EXPECT_FALSE(mappingRedo(history, show));

    // A change after an undo ends the redo path.
    ASSERT_TRUE(mappingUndo(history, show));
    slice().name = "Moved";
    mappingCommit(history, show);
    EXPECT_TRUE(history.redo.empty());
    EXPECT_FALSE(mappingRedo(history, show));
}

// The opacity change is never committed, yet redo brings back 0.25. So undo must snapshot and
// commit the pending state before it restores the previous one.
TEST_F(History, UndoFirstCommitsAChangeNotYetCommitted) {
    mappingCommit(history, show);
    slice().opacity = 0.25f;  // not committed
    ASSERT_TRUE(mappingUndo(history, show));
    EXPECT_FLOAT_EQ(slice().opacity, 1);
    ASSERT_TRUE(mappingRedo(history, show));
    EXPECT_FLOAT_EQ(slice().opacity, 0.25f);
}

// 250 changes after the start make 250 steps, and the oldest 50 fall off, leaving 200. Undoing all
// 200 lands on state 50, where x is 50 * 0.001 = 0.05. Redoing 200 returns to state 250 (0.25) and
// refills the undo stack to 200.
TEST_F(History, KeepsTheLatest200Steps) {
    mappingCommit(history, show);
    for (int i = 1; i <= 250; ++i) {
        pointX() = i * 0.001f;
        mappingCommit(history, show);
    }
    EXPECT_EQ(history.undo.size(), 200u);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(mappingUndo(history, show)) << i;
    EXPECT_FALSE(mappingUndo(history, show));
    EXPECT_NEAR(pointX(), 0.05, 1e-6);  // states 0 to 49 are gone
    // Redo brings every step back, past the limit.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(mappingRedo(history, show)) << i;
    EXPECT_NEAR(pointX(), 0.25, 1e-6);
    EXPECT_EQ(history.undo.size(), 200u);
}

// The snapshot holds slice settings per screen but not the number of screens. A screen added after
// the commit keeps its slice through the undo, and only screen 0's slice opacity goes back.
TEST_F(History, RestoreKeepsTheNumberOfScreensAndTheirOwnSettings) {
    slice().opacity = 0.5f;
    mappingCommit(history, show);
    slice().opacity = 0.75f;
    outputs.addScreen();
    slice(1).name = "On the new screen";
    outputs.screens[0].name = "Renamed";
    outputs.screens[0].photo = "/stage.jpg";
    ASSERT_TRUE(mappingUndo(history, show));
    ASSERT_EQ(outputs.screens.size(), 2u);
    EXPECT_FLOAT_EQ(slice().opacity, 0.5f);
    EXPECT_EQ(slice(1).name, "On the new screen");
    EXPECT_EQ(outputs.screens[0].name, "Renamed");  // names and photos are not part of it
    EXPECT_EQ(outputs.screens[0].photo, "/stage.jpg");
}

// An unparsable snapshot is still popped into committed, and the current state is pushed onto
// redo, so the stacks stay in step even though nothing is restored.
TEST_F(History, ASnapshotThatDoesNotParseChangesNothingButStillMovesTheStacks) {
    mappingCommit(history, show);
    history.undo.push_back("{not json");
    const std::string before = mappingSnapshot(show);
    ASSERT_TRUE(mappingUndo(history, show));
    EXPECT_EQ(mappingSnapshot(show), before);
    EXPECT_EQ(history.committed, "{not json");
    EXPECT_EQ(history.redo.size(), 1u);
}

TEST_F(History, SnapshotIsCompactSortedAndUtf8) {
    slice().name = "Bühne";
    const std::string snap = mappingSnapshot(show);
    // rfind with position 0 only matches at the start, so this checks the prefix. The keys appear
    // in sorted order: blend, gamma, slices, and inside a slice cols first.
    EXPECT_EQ(snap.rfind(R"([{"blend":[0.0,0.0,0.0,0.0],"gamma":2.2,"slices":[{"cols":2,)", 0), 0u)
        << snap;
    // The non-ASCII name must appear as raw UTF-8 bytes, not as an escape sequence.
    EXPECT_NE(snap.find("\"name\":\"Bühne\""), std::string::npos);
    EXPECT_EQ(snap.find(' '), std::string::npos);
    EXPECT_EQ(snap, nlohmann::json::parse(snap).dump());  // the library's own compact form
    // A second snapshot of an unchanged show gives the same string, which is what lets a commit
    // detect "nothing changed".
    EXPECT_EQ(mappingSnapshot(show), snap);
    mappingCommit(history, show);
    history.undo = {"x"};
    mappingResetHistory(history);
    EXPECT_TRUE(history.undo.empty() && history.redo.empty() && history.committed.empty());
}

// The App versions of commit and undo also repair the editor state after a restore. The edited
// slice index is clamped to the restored slice count, and the point selections are cleared.
TEST(HistoryInTheEditor, RestoreFillsEmptyScreensAndClampsTheSelection) {
    test::NoDisplays noDisplays;
    App app;
    newShow(app);
    app.outputs.screens[0].slices.resize(6);
    app.editSlice = 5;
    app.selectedPoints = {0, 2};
    app.selectedOutlinePoints = {1};
    mappingCommit(app);
    // Only two blend values are given, so the other two are read as 0. The cols value of 99 is
    // rejected, and the grid falls back to 2 columns.
    app.history.undo.push_back(R"([{"blend":[0.125,0.25],"gamma":1.5,"slices":[{"name":"A"},{"name":"B","cols":99}]}])");
    ASSERT_TRUE(mappingUndo(app));
    const Screen& screen = app.outputs.screens[0];
    ASSERT_EQ(screen.slices.size(), 2u);
    EXPECT_EQ(screen.slices[1].grid.cols, 2);  // the slice reader's clamps and grid check apply
    EXPECT_EQ(screen.blend, (std::array<float, 4>{0.125f, 0.25f, 0, 0}));
    EXPECT_FLOAT_EQ(screen.blendGamma, 1.5f);
    EXPECT_EQ(app.editSlice, 1);
    EXPECT_TRUE(app.selectedPoints.empty());
    EXPECT_TRUE(app.selectedOutlinePoints.empty());

    mappingResetHistory(app.history);
    mappingCommit(app);
    // An empty slice list is replaced by one default slice named "Slice 1" over the unit square,
    // and a missing gamma becomes 2.2.
    app.history.undo.push_back(R"([{"slices":[]}])");
    ASSERT_TRUE(mappingUndo(app));
    ASSERT_EQ(screen.slices.size(), 1u);
    EXPECT_EQ(screen.slices[0].name, "Slice 1");
    EXPECT_EQ(screen.slices[0].grid.points, (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
    EXPECT_FLOAT_EQ(screen.blendGamma, 2.2f);
    EXPECT_EQ(app.editSlice, 0);
}

}  // namespace
}  // namespace zul
