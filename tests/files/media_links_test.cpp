// Shows that travel: missing media listed and found again in a folder (bounded, links kept
// inside), paths relative to the show's folder, and a show collected with copies of its media.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/png.h"
#include "core/show.h"
#include "files/media_links.h"
#include "files/show_file.h"
#include "tests/files/files_test_support.h"
#include "tests/support/gl_context.h"
#include "tests/support/temp_dir.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Creates the missing parent folders, writes count copies of fill through replaceFile and returns
// the path as a string; a failed write is recorded as a non-fatal test failure carrying err, and
// the path is still returned.
std::string writeBytes(const fs::path& path, size_t count, char fill = 'x') {
    fs::create_directories(path.parent_path());
    const std::string text(count, fill);
    std::string err;
    EXPECT_TRUE(replaceFile(path.string(), text, &err)) << err;
    return path.string();
}

// A MediaUse holding only a path and a size; the size stands for the one the show kept for the
// file, and 0 is passed where the size should play no part in the search.
MediaUse wantedFile(const std::string& path, int64_t size) {
    MediaUse use;
    use.path = path;
    use.size = size;
    return use;
}

// Each test gets its own TempDir; noDisplays is declared first, so it is constructed before dir
// and destroyed after it.
class MediaLinks : public ::testing::Test {
protected:
    test::NoDisplays noDisplays;
    test::TempDir dir;
};

// --- Find in folder

TEST_F(MediaLinks, SameNameInTwoFoldersPicksTheKeptSize) {
    // Two files share the name clip.mp4 at sizes 100 and 200, while clip.mp4.part has the wanted
    // size 200 under another name and must never be taken.
    const std::string a = writeBytes(dir.path / "new/a/clip.mp4", 100);
    const std::string b = writeBytes(dir.path / "new/b/clip.mp4", 200);
    writeBytes(dir.path / "new/clip.mp4.part", 200);
    // Each case pairs a kept size with the expected path: 200 selects b, 100 selects a, 0 gives a,
    // and 300 matches neither size, so nothing is found even though the name exists twice.
    struct Case {
        int64_t kept;
        std::string expected;
    } cases[] = {{200, b}, {100, a}, {0, a}, {300, ""}};
    for (const Case& c : cases) {
        // found has one entry per wanted file, in the order they were passed, with an empty string
        // where nothing was found; foundCount counts the non-empty entries only.
        const FolderSearch s = findInFolder(dir.str() + "new", {wantedFile("/gone/clip.mp4", c.kept)});
        ASSERT_EQ(s.found.size(), 1u);
        EXPECT_EQ(s.found[0], c.expected) << "kept size " << c.kept;
        EXPECT_EQ(s.foundCount, c.expected.empty() ? 0 : 1);
    }
}

TEST_F(MediaLinks, SearchStopsAtItsBoundsAndSaysSo) {
    // Sixty one-byte files against an entry bound of 50, lowered just below, so the search of many
    // runs into the bound.
    for (int i = 0; i < 60; ++i) writeBytes(dir.path / "many" / ("f" + std::to_string(i)), 1);
    SearchLimits few;
    few.entries = 50;
    // searchSentence takes the search and how many files were wanted; once the entry bound was
    // hit, its text names the number of entries after which it stopped.
    const FolderSearch crowded = findInFolder(dir.str() + "many", {wantedFile("/x/f59", 0)}, few);
    EXPECT_TRUE(crowded.entryBound);
    EXPECT_NE(searchSentence(crowded, 1).find("stopped after 50 entries"), std::string::npos)
        << searchSentence(crowded, 1);

    // deep followed by eleven d folders puts far.png eleven levels below the searched folder, past
    // the ten-level bound, while near.png sits one level down and is found.
    fs::path deep = dir.path / "deep";
    for (int i = 0; i < 11; ++i) deep /= "d";
    writeBytes(deep / "far.png", 3);
    writeBytes(dir.path / "deep/d/near.png", 3);
    const FolderSearch s = findInFolder(dir.str() + "deep", {wantedFile("/x/far.png", 0), wantedFile("/x/near.png", 0)});
    EXPECT_EQ(s.found[0], "");  // 11 levels down
    EXPECT_NE(s.found[1], "");
    EXPECT_TRUE(s.depthBound);
    // One found out of two wanted gives the singular "file" and the count still missing, then the
    // depth note because depthBound is set.
    EXPECT_EQ(searchSentence(s, 2),
              "Found 1 media file; 1 still missing. Folders more than 10 levels down were not searched.");
}

TEST_F(MediaLinks, LinksAreFollowedOnlyInsideAndLoopsEnd) {
    writeBytes(dir.path / "outside/secret.mp4", 10);
    writeBytes(dir.path / "root/real/inner.mp4", 10);
    // Four links under root: real/loop leads back to root itself, away leads to a folder beside
    // root, alias leads to real inside root, and secret.mp4 is a file link whose target lies
    // outside root.
    fs::create_directory_symlink(dir.path / "root", dir.path / "root/real/loop");      // back up: a loop
    fs::create_directory_symlink(dir.path / "outside", dir.path / "root/away");        // out of the folder
    fs::create_directory_symlink(dir.path / "root/real", dir.path / "root/alias");     // inside
    fs::create_symlink(dir.path / "outside/secret.mp4", dir.path / "root/secret.mp4");  // a file outside
    // secret.mp4 can only be reached through links that leave root, inner.mp4 through real or
    // through alias, and nowhere.mp4 exists nowhere.
    const FolderSearch s = findInFolder(dir.str() + "root",
                                        {wantedFile("/x/secret.mp4", 0), wantedFile("/x/inner.mp4", 0),
                                         wantedFile("/x/nowhere.mp4", 0)});
    // root/secret.mp4 carries the wanted name, yet it is not taken because its target lies outside
    // root.
    EXPECT_EQ(s.found[0], "");
    EXPECT_EQ(s.found[1], dir.str() + "root/alias/inner.mp4");  // "alias" sorts before "real"
    EXPECT_EQ(s.found[2], "");
    EXPECT_FALSE(s.entryBound);
    // Following loop would bring the search back to root; entries stays under 20 only if root and
    // the folders below it are not read over and over.
    EXPECT_LT(s.entries, 20u);  // each folder was read once
}

TEST_F(MediaLinks, UnreadableFoldersAndHostilePathsGiveASentence) {
    writeBytes(dir.path / "root/locked/a.mp4", 1);
    writeBytes(dir.path / "root/open/b.mp4", 1);
    // Mode 0 takes every permission away from locked, so a non-root user cannot list it; the mode
    // is restored right after the search and before any check, so it does not outlast the search.
    chmod((dir.path / "root/locked").c_str(), 0);
    const bool privileged = geteuid() == 0;  // root reads every folder anyway
    // Six wanted uses: a.mp4 lies only in the locked folder, b.mp4 in the open one, then an empty
    // path, a path through "..", a name made of control characters, and a path ending in a slash
    // that names no file.
    const FolderSearch s =
        findInFolder(dir.str() + "root", {wantedFile("/x/a.mp4", 0), wantedFile("/x/b.mp4", 0), wantedFile("", 0),
                                          wantedFile("/x/../b.mp4", 0), wantedFile("/x/\x01\n.mp4", 0),
                                          wantedFile("/x/dir/", 0)});
    chmod((dir.path / "root/locked").c_str(), 0755);
    EXPECT_EQ(s.found[1], dir.str() + "root/open/b.mp4");
    EXPECT_EQ(s.found[3], dir.str() + "root/open/b.mp4");  // the name is what is looked for
    // The empty path, the control-character name and the path ending in a slash all find nothing;
    // joining the three strings checks them in one comparison.
    EXPECT_EQ(s.found[2] + s.found[4] + s.found[5], "");
    if (!privileged) {
        // Only locked counts as unreadable, so a.mp4 stays missing: 2 of the 6 uses are found and
        // 4 are not.
        EXPECT_EQ(s.unreadable, 1);
        EXPECT_EQ(searchSentence(s, 6), "Found 2 media files; 4 still missing. 1 folder could not be read.");
    }
    // A searched folder that does not exist gives a sentence of its own, without any counts.
    const FolderSearch none = findInFolder(dir.str() + "no such folder", {wantedFile("/x/a.mp4", 0)});
    EXPECT_EQ(searchSentence(none, 1), "This folder cannot be read");
    // printablePath turns each control byte, here the escape and the newline, into a question mark
    // and leaves the printable characters as they are.
    EXPECT_EQ(printablePath("/a/\x1b[2Jb\n.mp4"), "/a/?[2Jb?.mp4");
}

// --- Relative paths

TEST(MediaPaths, RelativeInsideTheShowFolder) {
    // Each row holds a media path, the show's folder, and the path expected relative to that
    // folder, empty where the path is not inside it.
    struct Case {
        const char* path;
        const char* folder;
        const char* relative;
    } cases[] = {
        {"/shows/gig/media/a.mp4", "/shows/gig/", "media/a.mp4"},
        {"/shows/gig/a.mp4", "/shows/gig", "a.mp4"},
        {"/shows/gig/../other/a.mp4", "/shows/gig/", ""},
        {"/shows/gig/x/../a.mp4", "/shows/gig/", "a.mp4"},
        {"/shows/gigs/a.mp4", "/shows/gig/", ""},
        {"/shows/gig/", "/shows/gig/", ""},
        {"media/a.mp4", "/shows/gig/", ""},
        {"", "/shows/gig/", ""},
        {"/shows/gig/a.mp4", "", ""},
    };
    // The rows show that the folder's trailing slash is optional, that ".." is resolved first so
    // x/../a.mp4 stays inside while ../other leaves, that gigs is not inside gig despite the
    // shared prefix, and that the folder itself, a relative path, an empty path or an empty folder
    // all give an empty result.
    for (const Case& c : cases) EXPECT_EQ(relativeInside(c.path, c.folder), c.relative) << c.path << " in " << c.folder;
}

TEST_F(MediaLinks, MissingPathsAreTriedRelativeToTheShowFolderOnlyWhenPlain) {
    const std::string here = writeBytes(dir.path / "show/media/a.mp4", 5);
    writeBytes(dir.path / "secret.mp4", 5);
    const std::string folder = dir.str() + "show/";
    // Rows of stored absolute path, stored relative path, and the path resolveMediaPath should
    // return for the show folder show/.
    struct Case {
        std::string path, relative, expected;
    } cases[] = {
        {"/gone/a.mp4", "media/a.mp4", here},
        {here, "media/other.mp4", here},                 // the absolute path wins when it is there
        {"/gone/a.mp4", "media/none.mp4", "/gone/a.mp4"},  // neither: still missing
        {"/gone/s.mp4", "../secret.mp4", "/gone/s.mp4"},
        {"/gone/s.mp4", dir.str() + "secret.mp4", "/gone/s.mp4"},
        {"/gone/a.mp4", "media/a.mp4\n", "/gone/a.mp4"},
        {"", "", ""},
    };
    // A stored path that exists is returned as it is; otherwise the relative path is tried under
    // folder, but only when it is plain: one that climbs out with "..", an absolute one or one
    // ending in a newline is not used even where secret.mp4 would be found, and the stored path
    // comes back unchanged; empty inputs give an empty path.
    for (const Case& c : cases) EXPECT_EQ(resolveMediaPath(c.path, c.relative, folder), c.expected) << c.relative;
}

// A show whose pictures sit in its own folder: saved, then the whole folder moved.
TEST_F(MediaLinks, ShowAndMediaMovedTogetherOpenWithNothingMissing) {
    ZUL_REQUIRE_GL();
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    std::string err;
    const fs::path home = dir.path / "home";
    fs::create_directories(home / "media");
    ASSERT_TRUE(writePng((home / "media/red.png").string(), 2, 2, rgba, &err)) << err;
    ASSERT_TRUE(writePng((dir.path / "elsewhere.png").string(), 2, 2, rgba, &err)) << err;
    test::ShowAlone gig;
    newShow(gig.show, gig.engine, gig.outputs);
    // red.png lies inside home, the folder the show will be saved in, and elsewhere.png lies
    // outside it, so only the first use can be given a relative path.
    ASSERT_TRUE(gig.engine.setMedia(gig.engine.comp.layers[0].clips[0], (home / "media/red.png").string()));
    ASSERT_TRUE(gig.engine.setMedia(gig.engine.comp.layers[1].clips[2], dir.str() + "elsewhere.png"));
    gig.outputs.screens[0].photo = (home / "media/red.png").string();
    // Saving to home/gig.zul.json makes home the show's folder; the checks below read
    // relativePath, fileSize and photoRelativePath from the written JSON, beside each absolute
    // path.
    ASSERT_TRUE(saveShow(gig.show, (home / "gig.zul.json").string(), &err)) << err;
    const json saved = json::parse(test::fileText((home / "gig.zul.json").string()));
    EXPECT_EQ(saved["layers"][0]["clips"][0]["relativePath"], "media/red.png");
    // fileSize holds the file's size on disk at the time of the save.
    EXPECT_EQ(saved["layers"][0]["clips"][0]["fileSize"], fs::file_size(home / "media/red.png"));
    EXPECT_FALSE(saved["layers"][1]["clips"][2].contains("relativePath"));  // outside the show's folder
    EXPECT_EQ(saved["screens"][0]["photoRelativePath"], "media/red.png");

    // After the rename every absolute path saved for red.png points into a folder that no longer
    // exists; only the relative paths lead to venue/media/red.png.
    fs::rename(home, dir.path / "venue");
    test::ShowAlone moved;
    ASSERT_TRUE(loadShow(moved.show, moved.engine, moved.outputs, dir.str() + "venue/gig.zul.json", &err)) << err;
    // loadShow is expected to resolve both the clip and the stage photo through their relative
    // paths, so no use is missing and the picture loads as an image with no error.
    EXPECT_TRUE(missingMedia(moved.engine.comp, moved.outputs.screens).empty());
    const Clip& clip = moved.engine.comp.layers[0].clips[0];
    EXPECT_EQ(clip.path, dir.str() + "venue/media/red.png");
    EXPECT_TRUE(clip.error.empty()) << clip.error;
    EXPECT_TRUE(clip.image);
    EXPECT_EQ(moved.outputs.screens[0].photo, dir.str() + "venue/media/red.png");
}

// --- Missing media found again

TEST_F(MediaLinks, FindInFolderRelinksEveryMovedFileAndTheSavedShowHoldsTheNewPaths) {
    ZUL_REQUIRE_GL();
    std::string log, err;
    // A two-second test video is made on the fly; an empty path means it could not be made, and
    // log tells why.
    test::VideoSpec twoSeconds;
    twoSeconds.seconds = 2;
    const std::string video = test::testVideo(twoSeconds, &log);
    ASSERT_FALSE(video.empty()) << log;
    const fs::path old = dir.path / "old";
    fs::create_directories(old);
    // One video copied under two names gives two separate files for two clips.
    fs::copy_file(video, old / "intro.mp4");
    fs::copy_file(video, old / "loop.mp4");
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    ASSERT_TRUE(writePng((old / "logo.png").string(), 2, 2, rgba, &err)) << err;
    test::ShowAlone gig;
    newShow(gig.show, gig.engine, gig.outputs);
    Composition& comp = gig.engine.comp;
    ASSERT_TRUE(gig.engine.setMedia(comp.layers[0].clips[0], (old / "intro.mp4").string()));
    ASSERT_TRUE(gig.engine.setMedia(comp.layers[0].clips[1], (old / "loop.mp4").string()));
    ASSERT_TRUE(gig.engine.setMedia(comp.layers[1].clips[0], (old / "logo.png").string()));
    // Four uses in all: three clips and the stage photo of the first screen, which shares logo.png
    // with a clip.
    gig.outputs.screens[0].photo = (old / "logo.png").string();
    // The show file lies in dir, the parent of old, so the saved relative paths also run through
    // old and stop working once the files move.
    const std::string showPath = dir.str() + "show.zul.json";
    ASSERT_TRUE(saveShow(gig.show, showPath, &err)) << err;

    // Moved into subfolders, with a decoy of the same name and another size nearer the top.
    fs::create_directories(dir.path / "new/videos");
    fs::create_directories(dir.path / "new/pictures");
    fs::rename(old / "intro.mp4", dir.path / "new/videos/intro.mp4");
    fs::rename(old / "loop.mp4", dir.path / "new/videos/loop.mp4");
    fs::rename(old / "logo.png", dir.path / "new/pictures/logo.png");
    // The decoy has the name intro.mp4 but only 7 bytes and lies above new/videos; the real
    // intro.mp4 must still be the one chosen, by its kept size.
    writeBytes(dir.path / "new/intro.mp4", 7);

    test::ShowAlone venue;
    ASSERT_TRUE(loadShow(venue.show, venue.engine, venue.outputs, showPath, &err)) << err;
    // Each use is listed on its own, so logo.png counts twice, for its clip and for the stage
    // photo; place names the use in words, with layers, columns and screens counted from 1.
    const std::vector<MediaUse> missing = missingMedia(venue.engine.comp, venue.outputs.screens);
    ASSERT_EQ(missing.size(), 4u);
    EXPECT_EQ(missingSentence(missing.size()), "4 media files are missing");
    EXPECT_EQ(missing[0].place, "Layer 1, column 1");
    EXPECT_EQ(missing[3].place, "Stage photo of Screen 1");
    // A clip whose file was not there when the show loaded carries an error text.
    EXPECT_FALSE(venue.engine.comp.layers[0].clips[0].error.empty());

    const FolderSearch search = findInFolder(dir.str() + "new", missing);
    EXPECT_EQ(search.foundCount, 4);
    EXPECT_EQ(searchSentence(search, missing.size()), "Found 4 media files; none is still missing.");
    // relinkMedia takes the found paths in the same order as missing and returns how many uses it
    // pointed at a new file; afterwards the video clip has a player and the picture clip an image.
    EXPECT_EQ(relinkMedia(venue.engine, venue.outputs.screens, missing, search.found), 4);
    EXPECT_TRUE(missingMedia(venue.engine.comp, venue.outputs.screens).empty());
    const Clip& intro = venue.engine.comp.layers[0].clips[0];
    EXPECT_EQ(intro.path, dir.str() + "new/videos/intro.mp4");
    EXPECT_TRUE(intro.error.empty()) << intro.error;
    EXPECT_TRUE(intro.player);
    EXPECT_TRUE(venue.engine.comp.layers[1].clips[0].image);

    // Saving again writes the new absolute paths, and intro's relative path is now taken from its
    // new place under dir.
    ASSERT_TRUE(saveShow(venue.show, showPath, &err)) << err;
    const json saved = json::parse(test::fileText(showPath));
    EXPECT_EQ(saved["layers"][0]["clips"][1]["path"], dir.str() + "new/videos/loop.mp4");
    EXPECT_EQ(saved["layers"][1]["clips"][0]["path"], dir.str() + "new/pictures/logo.png");
    EXPECT_EQ(saved["screens"][0]["photo"], dir.str() + "new/pictures/logo.png");
    EXPECT_EQ(saved["layers"][0]["clips"][0]["relativePath"], "new/videos/intro.mp4");
}

// --- Collect

// Runs a planned collect to its end, a small slice at a time.
CollectState runCollect(CollectJob& job, std::string* err) {
    // Each collectStep call works through a slice bounded by its second argument; the guard ends
    // the loop after 10000 calls, so a job that stays Running fails the test with that state
    // instead of hanging it.
    CollectState state = CollectState::Running;
    for (int guard = 0; state == CollectState::Running && guard < 10000; ++guard) state = collectStep(job, 4096, err);
    return state;
}

TEST_F(MediaLinks, CollectCopiesEachFileOnceUnderDistinctNames) {
    // clip.mp4 under one and, under two, CLIP.mp4 and clip.mp4, names that differ only in case; a
    // is used twice and one use has an empty path.
    const std::string a = writeBytes(dir.path / "one/clip.mp4", 300000, 'a');
    const std::string b = writeBytes(dir.path / "two/CLIP.mp4", 5000, 'b');
    const std::string c = writeBytes(dir.path / "two/clip.mp4", 7000, 'c');
    const std::vector<MediaUse> uses = {wantedFile(a, 0), wantedFile(b, 0), wantedFile(a, 0), wantedFile(c, 0),
                                        wantedFile("", 0)};
    CollectJob job;
    std::string err;
    ASSERT_TRUE(planCollect(uses, dir.str() + "gig/gig.zul.json", &job, &err)) << err;
    // The repeated a shares one copy and the empty path gets none, so three copies; totalBytes is
    // 300000 + 5000 + 7000 = 312000.
    ASSERT_EQ(job.copies.size(), 3u);
    EXPECT_EQ(job.totalBytes, 312000);
    const std::string media = dir.str() + "gig/media/";
    // The first four uses map in order to these paths: a keeps clip.mp4 both times, CLIP.mp4
    // becomes CLIP-2.mp4 and c's clip.mp4 becomes clip-3.mp4, so no two copies share a name even
    // when case is ignored.
    EXPECT_EQ(job.newPaths, (std::vector<std::string>{media + "clip.mp4", media + "CLIP-2.mp4", media + "clip.mp4",
                                                      media + "clip-3.mp4"}));
    ASSERT_EQ(runCollect(job, &err), CollectState::Done) << err;
    EXPECT_EQ(job.copiedBytes, job.totalBytes);
    // Each copy matches its source byte for byte.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(test::fileText(job.newPaths[i]), test::fileText(uses[i].path)) << i;

    // The same folder again: it holds files now.
    CollectJob again;
    // A second plan into gig fails because the first collect filled it; err names the folder by
    // its last component only.
    EXPECT_FALSE(planCollect(uses, dir.str() + "gig/gig.zul.json", &again, &err));
    EXPECT_EQ(err, "The folder gig already holds files: choose a new name");
}

TEST_F(MediaLinks, CollectRefusesMissingOrUnreadableFilesAndACancelLeavesNothing) {
    // 3 << 20 bytes is three times the 1 << 20 step used below, so one step cannot finish the
    // copy.
    const std::string big = writeBytes(dir.path / "big.mov", 3 << 20);
    CollectJob job;
    std::string err;
    MediaUse gone = wantedFile("/nowhere/x.mp4", 0);
    gone.place = "Layer 1, column 2";
    // The plan stops at the missing use; err gives its place and file name, and not even the
    // folder a has been made.
    EXPECT_FALSE(planCollect({wantedFile(big, 0), gone}, dir.str() + "a/a.zul.json", &job, &err));
    EXPECT_EQ(err, "Layer 1, column 2: x.mp4 is missing. Find it first (Show menu, Missing media).");
    EXPECT_FALSE(fs::exists(dir.path / "a"));
    // Root reads a file whatever its mode, so the unreadable case runs only for other users.
    if (geteuid() != 0) {
        const std::string locked = writeBytes(dir.path / "locked.png", 10);
        chmod(locked.c_str(), 0);
        EXPECT_FALSE(planCollect({wantedFile(locked, 0)}, dir.str() + "b/b.zul.json", &job, &err));
        // err names the unreadable file by its name alone, without its folder.
        EXPECT_EQ(err, "Could not read locked.png");
    }

    ASSERT_TRUE(planCollect({wantedFile(big, 0)}, dir.str() + "c/c.zul.json", &job, &err)) << err;
    // After one step the job is still Running with part of the file copied, so the cancel below
    // happens mid-copy.
    EXPECT_EQ(collectStep(job, 1 << 20, &err), CollectState::Running);
    EXPECT_GT(job.copiedBytes, 0);
    EXPECT_LT(job.copiedBytes, job.totalBytes);
    cancelCollect(job);
    EXPECT_FALSE(fs::exists(dir.path / "c"));  // no show file, no copies, no folder
}

// The collected folder, moved elsewhere, opens with every file found in its own media folder.
TEST_F(MediaLinks, CollectedShowMovedElsewhereOpensWithNothingMissing) {
    ZUL_REQUIRE_GL();
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    std::string err;
    fs::create_directories(dir.path / "x");
    // Two pictures named logo.png in different folders, so their copies in media need distinct
    // names.
    ASSERT_TRUE(writePng(dir.str() + "x/logo.png", 2, 2, rgba, &err)) << err;
    ASSERT_TRUE(writePng(dir.str() + "logo.png", 2, 2, rgba, &err)) << err;
    test::ShowAlone gig;
    newShow(gig.show, gig.engine, gig.outputs);
    ASSERT_TRUE(gig.engine.setMedia(gig.engine.comp.layers[0].clips[0], dir.str() + "x/logo.png"));
    ASSERT_TRUE(gig.engine.setMedia(gig.engine.comp.layers[0].clips[1], dir.str() + "logo.png"));
    CollectJob job;
    // showMedia lists the show's media uses, here the two clips, as the input planCollect expects.
    ASSERT_TRUE(planCollect(showMedia(gig.engine.comp, gig.outputs.screens), dir.str() + "out/gig/gig.zul.json", &job,
                            &err))
        << err;
    ASSERT_EQ(runCollect(job, &err), CollectState::Done) << err;
    // saveCollectedShow writes the show into the collected folder and points the clips at their
    // copies, so the second logo now uses logo-2.png.
    ASSERT_TRUE(saveCollectedShow(gig.show, job, &err)) << err;
    EXPECT_EQ(gig.engine.comp.layers[0].clips[1].path, dir.str() + "out/gig/media/logo-2.png");

    // With the folder moved to venue and both originals deleted, the copies are the only files
    // left, reachable only through the relative paths saved with the show.
    fs::rename(dir.path / "out/gig", dir.path / "venue");
    fs::remove(dir.path / "logo.png");
    fs::remove_all(dir.path / "x");
    test::ShowAlone venue;
    ASSERT_TRUE(loadShow(venue.show, venue.engine, venue.outputs, dir.str() + "venue/gig.zul.json", &err)) << err;
    EXPECT_TRUE(missingMedia(venue.engine.comp, venue.outputs.screens).empty());
    EXPECT_EQ(venue.engine.comp.layers[0].clips[1].path, dir.str() + "venue/media/logo-2.png");
    EXPECT_TRUE(venue.engine.comp.layers[0].clips[1].image);
}

}  // namespace
}  // namespace zul
