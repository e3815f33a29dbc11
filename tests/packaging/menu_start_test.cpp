#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "../shell/main_window_fixture.h"
#include "ctl_settings_file.h"
#include "scoped_env.h"
#include "start_options.h"

namespace {

namespace fs = std::filesystem;

// The program started as the menu entry starts it, and as from a terminal: where the settings
// file lands. A desktop starts a program from the menu in the home folder.
class MenuStartTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        startFolder = fs::current_path();
        home = folder + "/home";
        fs::create_directory(home);
        fs::current_path(home);
    }

    void TearDown() override {
        fs::current_path(startFolder);
        MainWindowTest::TearDown();
    }

    // The command of the desktop entry's Exec line.
    static std::vector<std::string> MenuCommand() {
        std::ifstream entry(VUZ460_DESKTOP_ENTRY);
        std::vector<std::string> command;
        for (std::string line; std::getline(entry, line);) {
            if (line.rfind("Exec=", 0) == 0) {
                std::istringstream words(line.substr(5));
                for (std::string word; words >> word;) {
                    command.push_back(word);
                }
            }
        }
        return command;
    }

    // What main() does before the application starts, then the main window.
    void Start(const std::vector<std::string>& command) {
        std::vector<const char*> argv;
        for (const std::string& word : command) {
            argv.push_back(word.c_str());
        }
        const StartOptions options = ParseStartOptions(int(argv.size()), argv.data());
        std::string error;
        if (options.configFolder) {
            ASSERT_TRUE(EnterConfigFolder(error)) << error;
        }
        window = std::make_unique<CCVUZ460Dlg>();
    }

    // The operator picks device ID 7 on the Communication page, which saves the settings as
    // it closes.
    void SaveSettings() {
        screen.Clear();
        screen.onPage = [](QWidget*) { theLink->deviceId = 7; };
        Click(Child("communicationPicture"));
        ASSERT_EQ(screen.pages, (std::vector<std::string>{"CInformation"}));
    }

    // Every settings file under the scratch folder, relative to it.
    std::vector<std::string> SettingsFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.path().filename() == "Rudoriza.ini") {
                found.push_back(fs::relative(entry.path(), folder).string());
            }
        }
        return found;
    }

    fs::path startFolder;
    std::string home;
};

TEST_F(MenuStartTest, TheMenuEntryKeepsTheSettingsInTheConfigurationFolderAlone) {
    ASSERT_FALSE(MenuCommand().empty()) << VUZ460_DESKTOP_ENTRY;
    EXPECT_EQ(MenuCommand()[0], "vuz460");
    struct Case {
        const char* configHome;  // below the scratch folder when it begins with "/"
        const char* settings;
    };
    // An unset, empty or relative XDG_CONFIG_HOME means ~/.config, as freedesktop desktops
    // take it.
    const Case cases[] = {
        {"/config", "config/vuz460/Rudoriza.ini"},
        {nullptr, "home/.config/vuz460/Rudoriza.ini"},
        {"", "home/.config/vuz460/Rudoriza.ini"},
        {"config", "home/.config/vuz460/Rudoriza.ini"},
    };
    for (const Case& c : cases) {
        Restart();
        std::string configHome = c.configHome ? c.configHome : "";
        if (configHome.rfind('/', 0) == 0) {
            configHome = folder + configHome;
        }
        ScopedEnv homeVariable("HOME", home.c_str());
        ScopedEnv configVariable("XDG_CONFIG_HOME", c.configHome ? configHome.c_str() : nullptr);
        Start(MenuCommand());
        SaveSettings();
        EXPECT_EQ(SettingsFiles(), (std::vector<std::string>{c.settings})) << c.settings;

        // The next start from the menu finds them there.
        window.reset();
        delete theLink;
        theLink = nullptr;
        fs::current_path(home);
        Start(MenuCommand());
        EXPECT_EQ(theLink->deviceId, 7) << c.settings;
    }
}

// The menu entry starts the program without the frame trace, which would fill the session's
// journal, and vuz460ctl, run anywhere without a settings file of its own, reads the settings
// the menu start saved.
TEST_F(MenuStartTest, TheMenuStartIsQuietAndTheToolFindsItsSettings) {
    const std::vector<std::string> command = MenuCommand();
    std::vector<const char*> argv;
    for (const std::string& word : command) {
        argv.push_back(word.c_str());
    }
    const StartOptions options = ParseStartOptions(int(argv.size()), argv.data());
    EXPECT_EQ(options.error, "");
    EXPECT_TRUE(options.quiet);

    ScopedEnv homeVariable("HOME", home.c_str());
    ScopedEnv configVariable("XDG_CONFIG_HOME", nullptr);
    Start(MenuCommand());
    SaveSettings();
    const std::string elsewhere = folder + "/elsewhere";
    fs::create_directory(elsewhere);
    fs::current_path(elsewhere);
    CtlSettingsFile file;
    std::string error;
    ASSERT_TRUE(FindCtlSettingsFile("", file, error)) << error;
    EXPECT_EQ(file.path, home + "/.config/vuz460/Rudoriza.ini");
}

TEST_F(MenuStartTest, NewFoldersArePrivateToTheUser) {
    ScopedEnv homeVariable("HOME", home.c_str());
    ScopedEnv configVariable("XDG_CONFIG_HOME", nullptr);
    Start(MenuCommand());
    SaveSettings();
    for (const char* made : {"/.config", "/.config/vuz460"}) {
        struct stat info {};
        ASSERT_EQ(stat((home + made).c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
}

TEST_F(MenuStartTest, AStartFromATerminalKeepsTheSettingsInTheCurrentFolder) {
    ScopedEnv homeVariable("HOME", home.c_str());
    ScopedEnv configVariable("XDG_CONFIG_HOME", (folder + "/config").c_str());
    const std::string work = folder + "/show";
    fs::create_directory(work);
    fs::current_path(work);
    Start({"vuz460"});
    SaveSettings();
    EXPECT_EQ(SettingsFiles(), (std::vector<std::string>{"show/Rudoriza.ini"}));
}

// Where no folder can be made, the program still starts, in the current folder.
TEST_F(MenuStartTest, AnUnusableConfigurationFolderLeavesTheCurrentFolder) {
    std::ofstream(folder + "/file") << "not a folder";
    ScopedEnv configVariable("XDG_CONFIG_HOME", (folder + "/file").c_str());
    std::string error;
    EXPECT_FALSE(EnterConfigFolder(error));
    EXPECT_NE(error.find(folder + "/file/vuz460"), std::string::npos) << error;
    EXPECT_EQ(fs::current_path(), fs::path(home));
}

}  // namespace
