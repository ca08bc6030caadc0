// The settings file: what it says comes back, damage never stops the
// game, and a save replaces the whole file or nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "options/settings_file.h"
#include "options/window_start.h"

namespace {

namespace fs = std::filesystem;

// --- the text ---

TEST(SettingsText, WhatIsWrittenReadsBackTheSame) {
    // clang-format off
    const WindowSettings cases[] = {
        {false, 0, 0}, {true, 0, 0}, {true, 1280, 960}, {false, 700, 600},
        {false, smallestWidth, smallestHeight}, {true, largestSide, largestSide}, {false, 800, 0},
    };
    // clang-format on
    for (const WindowSettings& settings : cases) {
        std::string text = settingsText(settings);
        SCOPED_TRACE(text);
        // It says what it is, in a comment, before anything else.
        EXPECT_EQ(text.rfind("# Irrgarten's settings", 0), 0u);
        SettingsRead read = readSettings(text);
        EXPECT_EQ(read.settings, settings);
        EXPECT_EQ(read.badLines, 0);
        EXPECT_EQ(read.firstProblem, "");
    }
}

TEST(SettingsText, AsAPersonMightEditIt) {
    SettingsRead read = readSettings("\n  # my window\n\tfullscreen=YES  \r\nwidth   =  1024\r\n\n height = 768");
    EXPECT_EQ(read.settings, (WindowSettings{true, 1024, 768}));
    EXPECT_EQ(read.badLines, 0);
    for (const char* off : {"no", "No", "false", "off", "0"})
        EXPECT_FALSE(readSettings(std::string("fullscreen = ") + off).settings.fullscreen) << off;
    for (const char* on : {"yes", "true", "On", "1"})
        EXPECT_TRUE(readSettings(std::string("fullscreen = ") + on).settings.fullscreen) << on;
}

struct Damaged {
    const char* what;
    std::string text;
    WindowSettings read;  // what serves
    int badLines;
    const char* problem;  // part of the first problem
};

TEST(SettingsText, DamagedLinesAreCountedAndIgnoredTheRestServes) {
    const Damaged cases[] = {
        {"empty", "", {}, 0, ""},
        {"blank and comments", "\n \n# nothing\n\n", {}, 0, ""},
        {"garbage", "garbage\nfullscreen = yes\n", {true, 0, 0}, 1, "line 1: no 'key = value' but 'garbage'"},
        {"unknown key", "width = 800\ncolour = red\n", {false, 800, 0}, 1, "line 2: unknown key 'colour'"},
        {"key in capitals", "FULLSCREEN = yes\n", {}, 1, "unknown key 'FULLSCREEN'"},
        {"no key", "= yes\n", {}, 1, "unknown key ''"},
        {"bad switch", "fullscreen = maybe\nwidth = 900\n", {false, 900, 0}, 1, "bad fullscreen 'maybe' (yes or no)"},
        {"absurd width", "width = 99999999\nheight = 960\n", {false, 0, 960}, 1, "bad width '99999999' (320 to 16384)"},
        {"width beyond int", "width = 99999999999999999999\n", {}, 1, "bad width"},
        {"negative size", "width = -800\nheight = -600\n", {}, 2, "line 1: bad width '-800'"},
        {"zero size", "height = 0\n", {}, 1, "bad height '0' (240 to 16384)"},
        {"too small", "width = 319\nheight = 239\n", {}, 2, "bad width '319'"},
        {"just too large", "width = 16385\n", {}, 1, "bad width '16385'"},
        {"not a number", "width = 1e3\nheight = 600 px\n", {false, 0, 0}, 2, "bad width '1e3'"},
        {"empty value", "width =\n", {}, 1, "bad width ''"},
        {"given twice", "fullscreen = yes\nfullscreen = no\n", {true, 0, 0}, 1, "line 2: fullscreen given twice"},
        {"a line of 1 MB",
         "fullscreen = yes\n" + std::string(1 << 20, 'w') + "\nwidth = 800\n",
         {true, 800, 0},
         1,
         "line 2: a line of 1048576 bytes"},
        {"binary",
         "width = 800\nfullscreen" + std::string(1, '\0') +
             " = yes\n\x7f"
             "ELF\x02\x01\n",
         {false, 800, 0},
         2,
         "line 2: binary data"},
        {"control bytes named plainly", "\x1b[2Jwidth = 800\n", {}, 1, "unknown key '\\x1B[2Jwidth'"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRead read = readSettings(c.text);
        EXPECT_EQ(read.settings, c.read);
        EXPECT_EQ(read.badLines, c.badLines);
        EXPECT_NE(read.firstProblem.find(c.problem), std::string::npos) << read.firstProblem;
        EXPECT_EQ(read.firstProblem.find('\n'), std::string::npos);
        EXPECT_LT(read.firstProblem.size(), 120u);
    }
}

// Whatever the bytes, the sizes that come out are ones a window can have.
TEST(SettingsText, RandomBytesGiveOnlySizesInRange) {
    std::mt19937 random(14);
    for (int round = 0; round < 200; ++round) {
        std::string text(random() % 600, '\0');
        const std::string alphabet = "fullscreenwidthheightyesno=0123456789 \n#\r\t";
        for (char& c : text) c = random() % 3 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        SettingsRead read = readSettings(text);
        EXPECT_TRUE(read.settings.width == 0 ||
                    (read.settings.width >= smallestWidth && read.settings.width <= largestSide));
        EXPECT_TRUE(read.settings.height == 0 ||
                    (read.settings.height >= smallestHeight && read.settings.height <= largestSide));
    }
}

// --- where it lives ---

TEST(SettingsPath, ConfigHomeElseHomeElseNone) {
    EXPECT_EQ(settingsPath("/cfg", "/home/p"), "/cfg/irrgarten/irrgarten.conf");
    EXPECT_EQ(settingsPath(nullptr, "/home/p"), "/home/p/.config/irrgarten/irrgarten.conf");
    EXPECT_EQ(settingsPath("", "/home/p"), "/home/p/.config/irrgarten/irrgarten.conf");
    // A relative XDG_CONFIG_HOME does not count.
    EXPECT_EQ(settingsPath("cfg", "/home/p"), "/home/p/.config/irrgarten/irrgarten.conf");
    EXPECT_EQ(settingsPath("/cfg", nullptr), "/cfg/irrgarten/irrgarten.conf");
    EXPECT_EQ(settingsPath(nullptr, nullptr), "");
    EXPECT_EQ(settingsPath("cfg", ""), "");
}

TEST(SettingsPath, WindowsAppDataElseNone) {
    EXPECT_EQ(windowsSettingsPath("C:\\Users\\p\\AppData\\Roaming"),
              "C:\\Users\\p\\AppData\\Roaming\\Irrgarten\\irrgarten.conf");
    // A folder given with its separator gets no second one.
    EXPECT_EQ(windowsSettingsPath("D:\\"), "D:\\Irrgarten\\irrgarten.conf");
    EXPECT_EQ(windowsSettingsPath("D:/roam/"), "D:/roam/Irrgarten\\irrgarten.conf");
    EXPECT_EQ(windowsSettingsPath(""), "");
    EXPECT_EQ(windowsSettingsPath(nullptr), "");
}

// --- the file ---

class SettingsFile : public ::testing::Test {
protected:
    fs::path folder, path;
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("irrgarten-settings-" + std::to_string(getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        path = folder / "irrgarten" / "irrgarten.conf";
    }
    void TearDown() override { fs::remove_all(folder); }

    void put(const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string content() const {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Everything in the settings folder: the file and nothing left over.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path.parent_path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(SettingsFile, AMissingFileGivesTheDefaultsQuietly) {
    std::string warning = "old";
    EXPECT_EQ(loadSettings(path.string(), warning), WindowSettings{});
    EXPECT_EQ(warning, "");
}

TEST_F(SettingsFile, SavedSettingsComeBackCleanWithNothingLeftOver) {
    std::string warning;
    WindowSettings settings{true, 1024, 768};
    // The folders are made as needed.
    ASSERT_TRUE(saveSettings(path.string(), settings, warning)) << warning;
    EXPECT_EQ(warning, "");
    EXPECT_EQ(content(), settingsText(settings));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"irrgarten.conf"});
    EXPECT_EQ(loadSettings(path.string(), warning), settings);
    EXPECT_EQ(warning, "");
}

// The folders a save makes are the player's alone, whatever the umask; one
// already there keeps its own mode.
TEST_F(SettingsFile, TheFoldersASaveMakesAreThePlayersAlone) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms(0755));
    fs::path deep = folder / "config" / "more" / "irrgarten" / "irrgarten.conf";
    for (mode_t mask : {mode_t(022), mode_t(0)}) {
        SCOPED_TRACE(mask);
        fs::remove_all(folder / "config");
        mode_t before = ::umask(mask);
        std::string warning;
        bool saved = saveSettings(deep.string(), {true, 800, 600}, warning);
        ::umask(before);
        ASSERT_TRUE(saved) << warning;
        for (const fs::path& made : {folder / "config", folder / "config" / "more", deep.parent_path()})
            EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms(0700)) << made;
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms(0755));
    }
}

TEST_F(SettingsFile, ADamagedFileWarnsOnceAndTheNextSaveIsClean) {
    put("fullscreen = yes\ncolour = red\nwidth = 12\nheight = 700\n");
    std::string warning;
    EXPECT_EQ(loadSettings(path.string(), warning), (WindowSettings{true, 0, 700}));
    EXPECT_EQ(warning.find('\n'), std::string::npos);
    EXPECT_NE(warning.find("2 bad lines"), std::string::npos) << warning;
    EXPECT_NE(warning.find(path.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find("line 2: unknown key 'colour'"), std::string::npos) << warning;

    ASSERT_TRUE(saveSettings(path.string(), {true, 900, 700}, warning));
    EXPECT_EQ(content(), settingsText({true, 900, 700}));
    EXPECT_EQ(loadSettings(path.string(), warning), (WindowSettings{true, 900, 700}));
    EXPECT_EQ(warning, "");
}

TEST_F(SettingsFile, AHugeFileIsReadOnlyAsFarAsASettingsFileGoes) {
    std::string huge = "width = 800\n";
    std::mt19937 random(3);
    for (int i = 0; i < 3 << 20; ++i) huge += static_cast<char>(random());
    put(huge);
    std::string warning;
    EXPECT_EQ(loadSettings(path.string(), warning).width, 800);
    EXPECT_NE(warning.find("bad line"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
}

TEST_F(SettingsFile, AnUnreadableFileWarnsAndTheDefaultsServe) {
    fs::create_directories(path);  // a folder where the file should be
    std::string warning;
    EXPECT_EQ(loadSettings(path.string(), warning), WindowSettings{});
    EXPECT_NE(warning.find("cannot read " + path.string()), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
}

TEST_F(SettingsFile, AnUnwritableFolderWarnsOnce) {
    // A file where the folder should be: even root cannot write there.
    fs::create_directories(folder);
    std::ofstream(folder / "irrgarten") << "in the way";
    std::string warning;
    EXPECT_FALSE(saveSettings(path.string(), {true, 800, 600}, warning));
    EXPECT_NE(warning.find("cannot save the settings"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
    // A folder where the file should be: the temporary file goes again.
    fs::remove(folder / "irrgarten");
    fs::create_directories(path / "inside");
    EXPECT_FALSE(saveSettings(path.string(), {true, 800, 600}, warning));
    EXPECT_NE(warning.find("cannot save the settings to " + path.string()), std::string::npos) << warning;
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"irrgarten.conf"});
}

// The old file is never written into: whoever still has it open reads it
// whole, and the new one appears under its name at once.
TEST_F(SettingsFile, ASaveReplacesTheOldFileWholeNeverInPlace) {
    std::string old = settingsText({false, 640, 480});
    put(old);
    int held = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    std::string warning;
    ASSERT_TRUE(saveSettings(path.string(), {true, 1280, 960}, warning));
    std::string seen(old.size() + 16, '\0');
    ssize_t got = ::pread(held, seen.data(), seen.size(), 0);
    ::close(held);
    seen.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(seen, old);
    EXPECT_EQ(content(), settingsText({true, 1280, 960}));
}

// Two games at once: the one that ends last saves only what it changed
// over what the other one saved meanwhile.
struct Meanwhile {
    const char* what;
    std::optional<std::string> fileNow;  // as the other game left it; none when it is gone
    WindowSettings atStart, atEnd;
    std::optional<WindowSettings> written;  // none when the file is left as it is
};

TEST_F(SettingsFile, WhatAnotherGameSavedMeanwhileStaysUnlessChangedHere) {
    // clang-format off
    const Meanwhile cases[] = {
        {"there resized, here toggled", settingsText({false, 1000, 700}),
         {false, 800, 600}, {true, 800, 600}, WindowSettings{true, 1000, 700}},
        {"there toggled, here resized", settingsText({true, 800, 600}),
         {false, 800, 600}, {false, 1024, 768}, WindowSettings{true, 1024, 768}},
        {"both resized: the last one's size", settingsText({false, 1000, 700}),
         {false, 800, 600}, {false, 1200, 900}, WindowSettings{false, 1200, 900}},
        {"both toggled: the last one's choice", settingsText({true, 1000, 700}),
         {true, 800, 600}, {false, 800, 600}, WindowSettings{false, 1000, 700}},
        {"nothing changed here", settingsText({true, 1000, 700}),
         {false, 800, 600}, {false, 800, 600}, std::nullopt},
        {"the file says so already", settingsText({true, 1000, 700}),
         {false, 1000, 700}, {true, 1000, 700}, std::nullopt},
        {"the file gone meanwhile", std::nullopt,
         {false, 800, 600}, {true, 800, 600}, WindowSettings{true, 0, 0}},
        {"the file damaged meanwhile", std::string("width = 1000\ncolour = red\nheight = 700\n"),
         {false, 800, 600}, {true, 800, 600}, WindowSettings{true, 1000, 700}},
    };
    // clang-format on
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        if (c.fileNow) put(*c.fileNow);
        struct stat before {};
        bool there = ::stat(path.c_str(), &before) == 0;
        std::string warning = "old";
        EXPECT_TRUE(saveChangedSettings(path.string(), c.atStart, c.atEnd, warning)) << warning;
        EXPECT_EQ(warning, "");
        if (c.written) {
            EXPECT_EQ(content(), settingsText(*c.written));
            continue;
        }
        struct stat after {};
        EXPECT_EQ(::stat(path.c_str(), &after) == 0, there);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(content(), c.fileNow.value_or(""));
    }
}

TEST_F(SettingsFile, AChangeThatCannotBeSavedWarnsOnce) {
    fs::create_directories(folder);
    std::ofstream(folder / "irrgarten") << "in the way";
    std::string warning;
    EXPECT_FALSE(saveChangedSettings(path.string(), {false, 800, 600}, {true, 800, 600}, warning));
    EXPECT_NE(warning.find("cannot save the settings"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
}

}  // namespace
