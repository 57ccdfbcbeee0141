// The pictures of a screen are read and decoded ahead of the sprites made from them, on
// other threads: a picture missing or damaged anywhere in the order still fails in its own
// turn under its own name, with the run log's lines before it exactly those of a whole
// loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_loading.h"
#include "assets/data_pack.h"
#include "assets/data_pack_writer.h"
#include "assets/sprite_numbers.h"
#include "base/paths.h"
#include "base/run_log.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "headless_game.h"
#include "platform/platform.h"
#include "platform/sprite.h"

namespace {

using headless::ReadFile;

// The built pack's entries, each as its unpacked bytes.
std::vector<std::pair<std::string, std::string>> BuiltEntries() {
    std::vector<std::pair<std::string, std::string>> entries;
    DataPack pack;
    if (!DataPackOpen(pack, std::string(TANDREL_CONTENT_DIR) + "/Tandrel.data")) return entries;
    for (const DataPackEntry& entry : DataPackEntries(pack)) {
        std::string bytes(entry.UnpackedLength, '\0');
        if (DataPackExtractEntry(pack, entry, bytes.data(), bytes.size()) < 0) continue;
        entries.emplace_back(entry.Name, std::move(bytes));
    }
    DataPackClose(pack);
    return entries;
}

enum class Fault { Missing, Damaged };
struct Case {
    const char* entry;
    Fault fault;
    const char* failed;  // the name start-up reports
    const char* line;    // the run log line that a whole loading has in its place
};

class PictureLoadingOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!headless::HasGameData()) GTEST_SKIP() << "no built game data";
        // The smallest window: the pictures' order is the same at every size.
        headless::StartGame("picture-loading",
                            "[Settings]\r\nGameScreen = 1\r\nResolution = 0\r\nMusic = 0\r\n"
                            "Sounds = 0\r\nLanguage = en_GB\r\n");
        dir_ = platform::TempDir() + "picture-loading-game/";
        ASSERT_EQ(std::system(("mkdir -p '" + dir_ + "'").c_str()), 0);
        builtGameDir_ = Paths.GameDir;
        Paths.GameDir = dir_;
        entries_ = BuiltEntries();
        ASSERT_FALSE(entries_.empty());
    }
    void TearDown() override {
        if (!builtGameDir_.empty()) Paths.GameDir = builtGameDir_;
    }

    void WritePack(const Case* fault) {
        DataPackWriter writer;
        ASSERT_TRUE(DataPackWriterBegin(writer, 2, kDataPackDefaultBlockLength));
        for (const auto& [name, bytes] : entries_) {
            std::string data = bytes;
            if (fault && name.rfind(fault->entry, 0) == 0) {  // the entry, or all it begins
                if (fault->fault == Fault::Missing) continue;
                data = "\x89PNG\r\n\x1a\n" + std::string(200, 'x');  // a PNG in name only
            }
            // Stored as they are: compressing the whole pack again for each case is slow.
            ASSERT_TRUE(DataPackWriterAdd(writer, name, data, DataPackStorage::Stored));
        }
        ASSERT_TRUE(platform::WriteFileAtomic(dir_ + "Tandrel.data", writer.Bytes));
    }

    // Fills the screen from the pack as it is, returning the run log's lines and whether it
    // filled; `failed` names what did not load.
    std::string Fill(const std::string& logName, bool& filled, std::string& failed,
                     StudioLogoUse studioLogo = StudioLogoUse::InTurn) {
        const RunLogState kept = RunLog;
        RunLog = RunLogState{};
        const std::string path = dir_ + logName;
        std::remove(path.c_str());
        EXPECT_TRUE(OpenRunLog(path, "Tandrel"));
        EnableRunLog();
        failed.clear();
        filled = FillScreen(failed, studioLogo);
        CloseRunLog();
        RunLog = kept;
        return ReadFile(path);
    }

    std::string dir_, builtGameDir_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

TEST_F(PictureLoadingOrder, AFaultFailsInItsOwnTurnWithTheLinesBeforeIt) {
    WritePack(nullptr);
    bool filled = false;
    std::string failed;
    const std::string whole = Fill("whole.log", filled, failed);
    ASSERT_TRUE(filled) << failed;

    const Case cases[] = {
        {"shadow.png", Fault::Missing, "shadow.png", "Load asset (shadow.png):"},
        {"logo.png", Fault::Damaged, "logo.png", "Load asset (logo.png):"},
        {"quit.png", Fault::Missing, "quit.png", "Load asset (quit.png):"},
        {"ingamemenu.png", Fault::Damaged, "ingamemenu.png", "Load asset (ingamemenu.png):"},
        {"tile01.png", Fault::Damaged, "temps", "Load asset (temps):"},
        {"tile30.png", Fault::Missing, "temps", "Load asset (temps):"},
        {"back.png", Fault::Damaged, "back.png", "Load asset (back.png):"},
        {"settings_template.png", Fault::Missing, "settings_template.png",
         "Load asset (settings_template.png):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.fault == Fault::Missing ? " missing" : " damaged"));
        WritePack(&c);
        const std::string log = Fill("fault.log", filled, failed);
        EXPECT_FALSE(filled);
        EXPECT_EQ(failed, c.failed);
        // Everything before the fault as in a whole loading; the fault's own line is the next
        // one a whole loading has, and the last face is the 30th such line.
        ASSERT_EQ(whole.compare(0, log.size(), log), 0) << log;
        const std::string next =
            whole.substr(log.size(), whole.find('\n', log.size()) - log.size());
        EXPECT_EQ(next.rfind(c.line, 0), 0u) << next;
        if (std::string(c.entry) == "tile30.png") {
            size_t faces = 0;
            for (size_t at = log.find("(temps)"); at != std::string::npos;
                 at = log.find("(temps)", at + 1))
                ++faces;
            EXPECT_EQ(faces, 29u);
        }
    }
    // And the whole pack again loads whole after all those faults.
    WritePack(nullptr);
    EXPECT_EQ(Fill("again.log", filled, failed), whole);
    EXPECT_TRUE(filled) << failed;
}

// A new screen shows no studio logo: its fill only decodes it, so that its line in the run
// log is true, and keeps no picture of it; a damaged one fails there as in any fill.
TEST_F(PictureLoadingOrder, ANewScreenChecksTheStudioLogoAndKeepsNone) {
    WritePack(nullptr);
    bool filled = false;
    std::string failed;
    const std::string whole = Fill("whole.log", filled, failed);
    ASSERT_TRUE(filled) << failed;
    EXPECT_TRUE(platform::SpriteExists(kSpriteStudioLogo));
    platform::FreeSprite(kSpriteStudioLogo);
    EXPECT_EQ(Fill("checked.log", filled, failed, StudioLogoUse::Checked), whole);
    EXPECT_TRUE(filled) << failed;
    EXPECT_FALSE(platform::SpriteExists(kSpriteStudioLogo));

    const Case damaged{"kup_", Fault::Damaged, "", ""};  // every family's
    WritePack(&damaged);
    const std::string inTurn = Fill("in-turn.log", filled, failed);
    ASSERT_FALSE(filled);
    const std::string inTurnFailed = failed;
    EXPECT_NE(inTurnFailed.find("kup"), std::string::npos) << inTurnFailed;
    EXPECT_EQ(Fill("checked-damaged.log", filled, failed, StudioLogoUse::Checked), inTurn);
    EXPECT_FALSE(filled);
    EXPECT_EQ(failed, inTurnFailed);
}

// Start-up decodes the studio logo of 16:9 screens before it knows the screen: a screen of
// that family takes it, fitted to its width; one of another shape, or a 16:9 logo that did
// not decode, gets its own made as ever.
TEST_F(PictureLoadingOrder, TheStudioLogoDecodedBeforeTheScreenIsKnownIsTakenOnlyForItsShape) {
    struct LogoCase {
        const char* name;
        int aspect, height;  // the screen is 1024 wide
        bool damagedGuess;
    };
    const LogoCase cases[] = {
        {"16:9", Aspect16x9, 576, false},
        {"4:3", Aspect4x3, 768, false},
        {"16:10, the 16:9 logo damaged", Aspect16x10, 640, true},
        {"16:9, its logo damaged", Aspect16x9, 576, true},
    };
    for (const LogoCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Case damaged{"kup_16x9", Fault::Damaged, "", ""};
        WritePack(c.damagedGuess ? &damaged : nullptr);
        platform::FreeSprite(kSpriteStudioLogo);
        PictureLoading loading;
        loading.shape = ScreenShape{1024, c.height, FamilyFor(c.aspect), 0};
        StartDecodingStudioLogo("kup_16x9.png");
        StartMakingStudioLogo(loading.shape);
        std::string failed;
        const bool made = LoadStudioLogoFirst(loading, failed);
        DataPackClose(loading.pack);
        if (c.damagedGuess && c.aspect == Aspect16x9) {
            EXPECT_FALSE(made);
            EXPECT_EQ(failed, "image - kup");
            continue;
        }
        ASSERT_TRUE(made) << failed;
        EXPECT_EQ(platform::SpriteWidth(kSpriteStudioLogo), 1024);
        EXPECT_EQ(platform::SpriteHeight(kSpriteStudioLogo), c.height);
    }
}

}  // namespace
