// `cmake --install` into a fresh prefix: every file of the installed program is there, the desktop
// entry, the AppStream data and the MIME types pass their validators and name one application id,
// and the installed program runs from there and finds its assets without writing beside itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "core/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "ui/windows.h"

namespace zul {
namespace {

namespace fs = std::filesystem;

const std::string kId = "org.mervok.VisualEngine";

// Appends a redirect that throws away both output streams, so a failing command shows up only as a
// nonzero status from std::system.
int shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// Each test gets a fresh prefix and its own install. A fatal failure in SetUp keeps the test body
// from running.
struct Installed : ::testing::Test {
    test::TempDir prefix;
    // Joins by plain concatenation. The relative paths start without a slash, so prefix.str() must
    // end in a separator.
    std::string p(const std::string& rel) const { return prefix.str() + rel; }
    void SetUp() override {
        ASSERT_EQ(shell("cmake --install " + std::string(MERVOK_BUILD_DIR) + " --prefix " + prefix.str()), 0);
    }
};

TEST_F(Installed, EveryFileIsThereAndValid) {
    const std::vector<std::string> files = {
        "bin/mervok",
        "share/mervok-visual-engine/THIRD_PARTY_NOTICES.txt",
        "share/mervok-visual-engine/assets/mark.png",
        "share/mervok-visual-engine/assets/fonts/inter_tight_500.ttf",
        "share/mervok-visual-engine/assets/fonts/inter_tight_700.ttf",
        "share/mervok-visual-engine/assets/fonts/inter_tight_800.ttf",
        "share/mervok-visual-engine/assets/fonts/Inter-Regular.otf",
        "share/applications/" + kId + ".desktop",
        "share/metainfo/" + kId + ".metainfo.xml",
        "share/mime/packages/" + kId + ".xml",
        "share/icons/hicolor/48x48/apps/" + kId + ".png",
        "share/icons/hicolor/128x128/apps/" + kId + ".png",
        "share/icons/hicolor/256x256/apps/" + kId + ".png",
        "share/icons/hicolor/scalable/apps/" + kId + ".svg",
        "share/man/man1/mervok.1.gz",
    };
    // An EXPECT rather than an ASSERT, so every missing file is reported by name in a single run.
    for (const std::string& f : files) EXPECT_TRUE(fileExists(p(f))) << f;
    // Each icon is drawn at its folder's size.
    for (int size : {48, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const std::string png = p("share/icons/hicolor/" + dir + "/apps/" + kId + ".png");
        std::string bytes;
        ASSERT_TRUE(readFile(png, &bytes)) << dir;
        // be32 reads up to byte 23, so at least 24 bytes must exist before it is called.
        ASSERT_GT(bytes.size(), 24u);
        // Reads a big-endian 32-bit value. In a PNG, bytes 16 and 20 hold the IHDR width and
        // height; for the 48x48 icon both read 00 00 00 30, which is 48.
        auto be32 = [&](size_t at) {
            return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                   (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        };
        EXPECT_EQ(be32(16), size) << dir;
        EXPECT_EQ(be32(20), size) << dir;
    }

    // A zero exit status from each validator is the pass criterion; their messages are discarded
    // by shell.
    EXPECT_EQ(shell("desktop-file-validate " + p("share/applications/" + kId + ".desktop")), 0);
    EXPECT_EQ(shell("appstreamcli validate --no-net " + p("share/metainfo/" + kId + ".metainfo.xml")), 0);
    EXPECT_EQ(shell("xmllint --noout " + p("share/mime/packages/" + kId + ".xml")), 0);

    // One application id and one set of file types throughout.
    std::string desktop, metainfo, mime, man;
    ASSERT_TRUE(readFile(p("share/applications/" + kId + ".desktop"), &desktop));
    ASSERT_TRUE(readFile(p("share/metainfo/" + kId + ".metainfo.xml"), &metainfo));
    ASSERT_TRUE(readFile(p("share/mime/packages/" + kId + ".xml"), &mime));
    // The newlines on both sides force a whole-line match, so the key cannot be the file's first
    // line or an unterminated last line.
    EXPECT_NE(desktop.find("\nIcon=" + kId + "\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nExec=mervok %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nStartupWMClass=" + kId + "\n"), std::string::npos);
    EXPECT_NE(metainfo.find("<id>" + kId + "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + kId + ".desktop</launchable>"), std::string::npos);
    // Only the opening of the release tag is matched, so other attributes after the version are
    // allowed.
    EXPECT_NE(metainfo.find("<release version=\"" + std::string(ui::kVersion) + "\""), std::string::npos);
    for (const char* type : {"application/x-mervok-show", "application/x-mervok-mapping"}) {
        // Entries in the desktop file's MIME list end in a semicolon, so the type plus ";" matches
        // one complete entry.
        EXPECT_NE(desktop.find(std::string(type) + ";"), std::string::npos) << type;
        EXPECT_NE(metainfo.find("<mediatype>" + std::string(type) + "</mediatype>"), std::string::npos) << type;
        EXPECT_NE(mime.find("<mime-type type=\"" + std::string(type) + "\">"), std::string::npos) << type;
    }
}

// The manual page names every option the program takes.
TEST_F(Installed, TheManualPageNamesEveryOption) {
    const test::Finished help = test::runProgramAt(p("bin/mervok"), {"--help"}, {}, 20);
    ASSERT_EQ(help.status, 0);
    const std::string man = p("share/man/man1/mervok.1.gz");
    // mkstemp replaces the X's and creates the file; the descriptor is closed at once because only
    // the name is reused by the shell redirect.
    char out[] = "/tmp/mervok-man-XXXXXX";
    close(mkstemp(out));
    // The -P options ask grotty for plain text without overstrike bold or underline, so option
    // names come out as ordinary characters.
    ASSERT_EQ(std::system(("zcat " + man + " | groff -man -Tutf8 -P-cbou > " + out + " 2>/dev/null").c_str()), 0);
    std::string page;
    ASSERT_TRUE(readFile(out, &page));
    unlink(out);
    // groff may set a hyphen as U+2010: the names are compared without their hyphens.
    std::string flat;
    // The U+2010 sequence is three bytes; i += 2 plus the loop's ++i skips all three. For example,
    // "--frame‐rate" flattens to "framerate".
    for (size_t i = 0; i < page.size(); ++i) {
        if (page.compare(i, 3, "\xE2\x80\x90") == 0) {
            i += 2;
        } else if (page[i] != '-') {
            flat += page[i];
        }
    }
    // At least two characters must follow "--", so single-letter options are not collected.
    const std::regex option("--[a-z][a-z-]+");
    size_t count = 0;
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option); it != std::sregex_iterator(); ++it) {
        ++count;
        std::string bare;
        for (char c : it->str())
            if (c != '-') bare += c;
        // The leading space anchors the name at the start of a word, so the name matching only the
        // tail of a longer option does not count.
        EXPECT_NE(flat.find(" " + bare), std::string::npos) << it->str();
    }
    // Guards against empty or unparsed help output, which would otherwise pass the loop vacuously.
    EXPECT_GT(count, 15u);
    EXPECT_NE(page.find("EXIT STATUS"), std::string::npos);
    EXPECT_NE(page.find("FILES"), std::string::npos);
}

// The installed copy runs from the prefix: --version, and a self-test that finds the assets in
// ../share/mervok-visual-engine/ and writes nothing beside the program.
TEST_F(Installed, TheInstalledProgramRunsFromThere) {
    const test::Finished version = test::runProgramAt(p("bin/mervok"), {"--version"}, {}, 20);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Mervok Visual Engine " + std::string(ui::kVersion) + "\n");

    // --version has already been checked by this point; only the self-test, which needs a display,
    // is skipped.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir home, out;
    const test::Finished run = test::runProgramAt(
        p("bin/mervok"), {"--selftest", out.str()},
        {"HOME=" + home.str(), "XDG_DATA_HOME=" + home.str() + "data"}, 120);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string text;
    ASSERT_TRUE(readFile(out.str() + "selftest.json", &text));
    // Passing false for exceptions makes bad JSON parse to a discarded value; that fails the
    // is_object assertion instead of throwing.
    const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["passed"], true) << text;
    bool assets = false;
    for (const nlohmann::json& c : report["checks"])
        if (c["name"] == "assets") {
            assets = c["ok"] == true;
            // weakly_canonical resolves segments such as bin/.. and trailing slashes, so the
            // reported and expected asset folders compare by location.
            EXPECT_EQ(fs::weakly_canonical(c["detail"].get<std::string>()),
                      fs::weakly_canonical(p("share/mervok-visual-engine/assets/")));
        }
    EXPECT_TRUE(assets) << text;
    EXPECT_FALSE(fs::exists(p("bin/userdata")));
    size_t inBin = 0;
    // The bool adds 1 for each entry other than the program itself.
    for (const auto& e : fs::directory_iterator(p("bin"))) inBin += e.path().filename() != "mervok";
    EXPECT_EQ(inBin, 0u);
}

}  // namespace
}  // namespace zul
