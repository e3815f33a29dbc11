/*
 * Checks how connection settings travel between the [CONNECT] section of an INI file and a
 * ProcessorLink: CreateProcessorLink loads them, SaveSettings and SaveLanguage write them back,
 * and WriteProfileString changes a single key. Tables of cases cover loading, saving and round
 * trips on ordinary files. The remaining tests put a special, oversized, protected or contested
 * file in the test's folder, then compare its content, type, owner or mode and the folder listing
 * with what is expected. Work that needs another user or a process limit runs in a forked child,
 * which reports through its exit status.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "processor_link.h"
#include "profile.h"

namespace {

// Serves as both user and group id, so a file handed to it belongs to neither root nor root's
// group.
constexpr uid_t kNobody = 65534;

// A fresh folder per test, holding the settings file.
class LinkSettingsTest : public testing::Test {
protected:
    // mkdtemp fills in the X's in place, so the pattern is a writable local array. A fatal failure
    // here keeps the test body from running.
    void SetUp() override {
        char pattern[] = "/tmp/vuz-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder + "/Rudoriza.ini";
    }
    // rmdir removes only an empty folder, so the entries go first. unlink takes a symbolic link or
    // FIFO itself, not what it leads to. It needs write permission on the folder, so tests that
    // take that away must restore it before they end.
    void TearDown() override {
        for (const std::string& name : Files()) {
            unlink((folder + "/" + name).c_str());
        }
        rmdir(folder.c_str());
    }
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before the next step reads it.
    void WriteFile(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Gives an empty string when the file cannot be opened.
    std::string ReadFile() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Lists hidden names too, so a leftover temporary file cannot go unnoticed. The order is
    // whatever readdir gives; sort the result before comparing more than one name.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    names.push_back(name);
                }
            }
            closedir(dir);
        }
        return names;
    }

    std::string folder;
    std::string path;
};

struct LoadCase {
    // Becomes part of the gtest name, so it must be unique in its table and hold only letters and
    // digits.
    const char* name;
    const char* file;  // nullptr: no file at all
    int serialTcp;     // as the file gives it: 1 serial, else TCP
    const char* comName;
    const char* ipText;
    uint32_t ipAddress;
    int tcpPort, autoConnect, deviceId, language;
};

const LoadCase kLoadCases[] = {
    {"NoFile", nullptr, 0, "", "", 0xFFFFFFFFu, 0, 0, 0, 0},
    {"EmptySection", "[CONNECT]\n", 0, "", "", 0xFFFFFFFFu, 0, 0, 0, 0},
    {"Tcp",
     "[CONNECT]\nSerialTcp=0\nComName=COM3\nIP=192.168.1.10\nPort=5000\nConnectFlag=1\n"
     "DeviceID=12\nLauFlag=1\n",
     0, "COM3", "192.168.1.10", 0xC0A8010Au, 5000, 1, 12, 1},
    {"Serial", "[CONNECT]\nSerialTcp=1\nComName=COM3\n", 1, "COM3", "", 0xFFFFFFFFu, 0, 0, 0, 0},
    // Only the value 1 selects the serial port.
    {"SerialTcpTwoIsTcp", "[CONNECT]\nSerialTcp=2\n", 0, "", "", 0xFFFFFFFFu, 0, 0, 0, 0},
    {"SerialTcpText", "[CONNECT]\nSerialTcp=yes\nPort=abc\nDeviceID=\n", 0, "", "", 0xFFFFFFFFu, 0,
     0, 0, 0},
    {"NamesInAnyCase", "[connect]\nserialtcp=1\ncomname=/dev/ttyUSB0\ndeviceid=3\n", 1,
     "/dev/ttyUSB0", "", 0xFFFFFFFFu, 0, 0, 3, 0},
    {"WindowsLineEndsAndSpaces", "[CONNECT]\r\n  IP = 10.0.0.2 \r\nPort= 23\r\nLauFlag =1\r\n", 0,
     "", "10.0.0.2", 0x0A000002u, 23, 0, 0, 1},
    {"UnparsableAddress", "[CONNECT]\nIP=10.0.0\n", 0, "", "10.0.0", 0xFFFFFFFFu, 0, 0, 0, 0},
    // As the Communication page's address control writes it.
    {"ZeroPaddedAddress", "[CONNECT]\nIP=127.000.000.001\n", 0, "", "127.000.000.001", 0x7F000001u,
     0, 0, 0, 0},
    {"OtherSectionsAndCommentsIgnored",
     "; written by hand\n[OTHER]\nPort=1\nDeviceID=9\n[CONNECT]\n;Port=2\nPort=3\n[MORE]\nPort=4\n",
     0, "", "", 0xFFFFFFFFu, 3, 0, 0, 0},
    {"NegativeNumbers", "[CONNECT]\nPort=-1\nDeviceID=-5\n", 0, "", "", 0xFFFFFFFFu, -1, 0, -5, 0},
};

class LoadSettingsTest : public LinkSettingsTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSettingsTest, Fields) {
    const LoadCase& c = GetParam();
    if (c.file != nullptr) {
        WriteFile(c.file);
    }
    std::unique_ptr<ProcessorLink> link(CreateProcessorLink(path));
    // Any value but 1 means TCP, so the row with SerialTcp=2 expects kTcp.
    EXPECT_EQ(link->transportKind, c.serialTcp == 1 ? TransportKind::kSerial : TransportKind::kTcp);
    EXPECT_EQ(link->serial.comName, c.comName);
    EXPECT_EQ(link->tcp.ipText, c.ipText);
    EXPECT_EQ(link->tcp.ipAddress, c.ipAddress);
    EXPECT_EQ(link->tcp.tcpPort, c.tcpPort);
    EXPECT_EQ(link->autoConnect, c.autoConnect);
    EXPECT_EQ(link->deviceId, c.deviceId);
    EXPECT_EQ(link->language, c.language);
    // Loading only fills in fields. Even the row with ConnectFlag=1 must end unconnected and
    // without a transport.
    EXPECT_EQ(link->connected, 0);
    EXPECT_EQ(link->transport, nullptr);
}

INSTANTIATE_TEST_SUITE_P(LinkSettingsLoad, LoadSettingsTest, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SaveCase {
    const char* name;
    // Keys already in the section are replaced where they stand. Missing ones go after its last
    // non-blank line in the order SerialTcp, ConnectFlag, DeviceID, then the keys of the transport
    // in use. In OtherSectionsAndCommentsSurvive the new keys therefore follow Note=keep me, ahead
    // of the blank line, and DeviceID=99 under [LAST] stays. Added lines take the file's line
    // ends, as the \r\n case shows.
    const char* before;  // nullptr: no file
    int serialTcp;       // the transport saved: 1 serial, 0 TCP
    const char* after;
};

const SaveCase kSaveCases[] = {
    {"CreatesTheFile", nullptr, 0,
     "[CONNECT]\nSerialTcp=0\nConnectFlag=1\nDeviceID=7\nIP=10.1.2.3\nPort=4000\n"},
    {"CreatesTheFileSerial", nullptr, 1,
     "[CONNECT]\nSerialTcp=1\nConnectFlag=1\nDeviceID=7\nComName=COM4\n"},
    // The transport not in use keeps what the file holds.
    {"SerialKeepsIpAndPort",
     "[CONNECT]\nSerialTcp=0\nComName=COM1\nIP=192.168.0.5\nPort=23\nConnectFlag=0\nDeviceID=1\n"
     "LauFlag=1\n",
     1,
     "[CONNECT]\nSerialTcp=1\nComName=COM4\nIP=192.168.0.5\nPort=23\nConnectFlag=1\nDeviceID=7\n"
     "LauFlag=1\n"},
    {"TcpKeepsComName",
     "[CONNECT]\nSerialTcp=1\nComName=COM1\nIP=192.168.0.5\nPort=23\nConnectFlag=0\nDeviceID=1\n",
     0,
     "[CONNECT]\nSerialTcp=0\nComName=COM1\nIP=10.1.2.3\nPort=4000\nConnectFlag=1\nDeviceID=7\n"},
    {"OtherSectionsAndCommentsSurvive",
     "; VUZ460 settings\n[WINDOW]\nLeft=10\n\n[CONNECT]\n; the processor in hall B\nSerialTcp=0\n"
     "Note=keep me\n\n[LAST]\nDeviceID=99\n",
     0,
     "; VUZ460 settings\n[WINDOW]\nLeft=10\n\n[CONNECT]\n; the processor in hall B\nSerialTcp=0\n"
     "Note=keep me\nConnectFlag=1\nDeviceID=7\nIP=10.1.2.3\nPort=4000\n\n[LAST]\nDeviceID=99\n"},
    {"SectionAddedAfterOthers", "[WINDOW]\nLeft=10\n", 1,
     "[WINDOW]\nLeft=10\n[CONNECT]\nSerialTcp=1\nConnectFlag=1\nDeviceID=7\nComName=COM4\n"},
    {"KeysInOtherCaseReplacedInPlace", "[connect]\r\nserialtcp=0\r\ncomname=COM1\r\n", 1,
     "[connect]\r\nSerialTcp=1\r\nComName=COM4\r\nConnectFlag=1\r\nDeviceID=7\r\n"},
};

class SaveSettingsTest : public LinkSettingsTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveSettingsTest, File) {
    const SaveCase& c = GetParam();
    if (c.before != nullptr) {
        WriteFile(c.before);
    }
    ProcessorLink link;
    link.settingsPath = path;
    link.transportKind = c.serialTcp == 1 ? TransportKind::kSerial : TransportKind::kTcp;
    link.autoConnect = 1;
    link.deviceId = 7;
    // Both transports get values here, so a save that also wrote the keys of the unused one would
    // show up in the result.
    link.serial.comName = "COM4";
    link.tcp.ipText = "10.1.2.3";
    link.tcp.tcpPort = 4000;
    link.language = 1;  // written only by SaveLanguage
    SaveSettings(link);
    EXPECT_EQ(ReadFile(), c.after);
    // Saved atomically: nothing but the settings file is left behind.
    EXPECT_EQ(Files(), std::vector<std::string>{"Rudoriza.ini"});
}

INSTANTIATE_TEST_SUITE_P(LinkSettingsSave, SaveSettingsTest, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Padding zeros are decimal, never octal; anything but four fields of 0..255 is unparsable.
TEST(LinkIpAddressTest, DottedQuads) {
    const struct {
        const char* text;
        uint32_t address;
    } cases[] = {
        {"127.0.0.1", 0x7F000001u},
        {"127.000.000.001", 0x7F000001u},
        {"010.001.020.255", 0x0A0114FFu},
        {"0.0.0.0", 0u},
        {"10.0.0", 0xFFFFFFFFu},
        {"10.0", 0xFFFFFFFFu},
        {"", 0xFFFFFFFFu},
        {"1.2.3.4.5", 0xFFFFFFFFu},
        {"256.0.0.1", 0xFFFFFFFFu},
        {"1..2.3", 0xFFFFFFFFu},
        {"0001.2.3.4", 0xFFFFFFFFu},
        {"1.2.3.4 ", 0xFFFFFFFFu},
        {"1.2.3.x", 0xFFFFFFFFu},
        {"-1.2.3.4", 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIpAddress(c.text), c.address) << c.text;
    }
}

TEST_F(LinkSettingsTest, SaveLanguageWritesOnlyLauFlag) {
    WriteFile("[CONNECT]\nSerialTcp=1\nLauFlag=0\nDeviceID=3\n");
    ProcessorLink link;
    link.settingsPath = path;
    link.language = 1;
    // Differs from the 3 in the file, so a SaveLanguage that wrote more than LauFlag would be
    // caught.
    link.deviceId = 200;
    SaveLanguage(link);
    EXPECT_EQ(ReadFile(), "[CONNECT]\nSerialTcp=1\nLauFlag=1\nDeviceID=3\n");
}

TEST_F(LinkSettingsTest, SaveAndLoadRoundTrip) {
    ProcessorLink link;
    link.settingsPath = path;
    link.transportKind = TransportKind::kTcp;
    link.autoConnect = 1;
    link.deviceId = 255;
    link.tcp.ipText = "127.0.0.1";
    link.tcp.tcpPort = 65535;
    link.language = 1;
    // SaveSettings leaves LauFlag alone, so the language reaches the file only through the second
    // call.
    SaveSettings(link);
    SaveLanguage(link);
    std::unique_ptr<ProcessorLink> loaded(CreateProcessorLink(path));
    EXPECT_EQ(loaded->transportKind, TransportKind::kTcp);
    EXPECT_EQ(loaded->autoConnect, 1);
    EXPECT_EQ(loaded->deviceId, 255);
    // Only the text was set before saving, so the numeric address must have been worked out again
    // from the IP key on loading.
    EXPECT_EQ(loaded->tcp.ipAddress, 0x7F000001u);
    EXPECT_EQ(loaded->tcp.tcpPort, 65535);
    EXPECT_EQ(loaded->language, 1);
}

TEST_F(LinkSettingsTest, SaveKeepsTheFilePermissions) {
    WriteFile("[CONNECT]\nSerialTcp=0\n");
    // Set explicitly to a mode that the usual umask of 022 would not give a new file, so a
    // replacement created with default permissions would be noticed.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ProcessorLink link;
    link.settingsPath = path;
    SaveSettings(link);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(LinkSettingsTest, UnwritableFileIsIgnoredSilently) {
    ProcessorLink link;
    link.settingsPath = folder + "/missing-folder/Rudoriza.ini";
    link.deviceId = 5;
    SaveSettings(link);
    SaveLanguage(link);
    EXPECT_EQ(link.deviceId, 5);
    EXPECT_TRUE(Files().empty());
    // The failure that both saves pass over in silence is visible here as a return value of 0. The
    // missing folder is not created either, as the empty listing shows.
    EXPECT_EQ(WriteProfileString(link.settingsPath, "CONNECT", "DeviceID", "5"), 0);
}

// Runs `routine` as an ordinary user: root would write any file, which is not the case here.
int AsOrdinaryUser(const std::function<int()>& routine) {
    if (geteuid() != 0) {
        return routine();
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group must change first, because a process that has given up root may no longer
        // change it. _exit ends the child without running the test program's exit handlers a
        // second time. Status 99 means the switch of user failed and 98 that the child did not
        // exit normally, so routines should not return these values.
        _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 ? routine() : 99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// Replacing the file through its folder would get past the file's own permissions.
TEST_F(LinkSettingsTest, FileThatMayNotBeWrittenOrReadIsLeftAsItIs) {
    const std::string before = "[CONNECT]\nSerialTcp=1\nComName=COM2\nDeviceID=3\n";
    // Mode 0444 can be read but not written. Mode 0200 can be written but not read, and a save
    // that cannot read the old content could not preserve the other keys.
    for (const mode_t mode : {0444, 0200}) {
        WriteFile(before);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
            // With the folder open to everybody, the file could be replaced by a rename; only its
            // own mode stands in the way.
            ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
        }
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        const int result = AsOrdinaryUser([this] {
            ProcessorLink link;
            link.settingsPath = path;
            link.deviceId = 9;
            SaveSettings(link);
            SaveLanguage(link);
            // The child's link and any gtest failures recorded there are lost to the parent, so
            // the result travels as the exit status, where 0 means the write was refused.
            return WriteProfileString(path, "CONNECT", "DeviceID", "9");
        });
        EXPECT_EQ(result, 0) << std::oct << mode;
        // Gives back read access for the comparison and write access for the next round's
        // WriteFile.
        chmod(path.c_str(), 0644);
        EXPECT_EQ(ReadFile(), before) << std::oct << mode;
        EXPECT_EQ(Files(), std::vector<std::string>{"Rudoriza.ini"}) << std::oct << mode;
    }
}

TEST_F(LinkSettingsTest, ProfileValuesAreCutToTheBuffer) {
    WriteFile("[CONNECT]\nComName=" + std::string(300, 'x') + "\nIP=" + std::string(25, '1') +
              "\n");
    // Of 300 characters 259 remain, while the IP text has a shorter limit of its own: 25 digits
    // are cut to 20.
    EXPECT_EQ(ReadProfileString(path, "CONNECT", "ComName").size(), 259u);
    std::unique_ptr<ProcessorLink> link(CreateProcessorLink(path));
    EXPECT_EQ(link->tcp.ipText, std::string(20, '1'));
    EXPECT_EQ(ReadProfileString(path, "CONNECT", "Missing", "fallback"), "fallback");
}

// --- Files that are not what they seem, and saves that must not be lost -------------------

struct RoundTripCase {
    const char* name;
    const char* file;
};

// Blanks and quotes that the reading takes off must come back on the next save.
const RoundTripCase kRoundTripCases[] = {
    {"BlankInsideQuotes", "[CONNECT]\nSerialTcp=0\nIP=\" 127.0.0.1\"\nPort=5000\n"},
    {"BlanksLeftByTheCutOfIp", "[CONNECT]\nSerialTcp=0\nIP=127.0.0.1           x\nPort=1\n"},
    {"QuotesInsideQuotes", "[CONNECT]\nSerialTcp=1\nComName=\"\"COM3\"\"\n"},
    {"BlanksInSingleQuotes", "[CONNECT]\nSerialTcp=1\nComName=' COM3\t'\n"},
    {"LoneQuote", "[CONNECT]\nSerialTcp=1\nComName=\"COM3\n"},
};

class SettingsRoundTripTest : public LinkSettingsTest,
                              public testing::WithParamInterface<RoundTripCase> {};

// In BlankInsideQuotes, reading strips the quotes and leaves an address with a leading blank.
// Written back bare, that blank would be lost on the next load. In BlanksLeftByTheCutOfIp, the cut
// at 20 characters drops the x and leaves a value that ends in blanks.
TEST_P(SettingsRoundTripTest, SavedRecordLoadsAsItWasAndSavesUnchanged) {
    WriteFile(GetParam().file);
    std::unique_ptr<ProcessorLink> first(CreateProcessorLink(path));
    SaveSettings(*first);
    // The second save is compared with the first one, not with the original file, because the
    // first may add keys: none of the cases holds ConnectFlag.
    const std::string saved = ReadFile();
    std::unique_ptr<ProcessorLink> second(CreateProcessorLink(path));
    EXPECT_EQ(second->transportKind, first->transportKind);
    EXPECT_EQ(second->serial.comName, first->serial.comName);
    EXPECT_EQ(second->tcp.ipText, first->tcp.ipText);
    EXPECT_EQ(second->tcp.ipAddress, first->tcp.ipAddress);
    EXPECT_EQ(second->tcp.tcpPort, first->tcp.tcpPort);
    SaveSettings(*second);
    EXPECT_EQ(ReadFile(), saved);
}

INSTANTIATE_TEST_SUITE_P(LinkSettings, SettingsRoundTripTest, testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkSettingsTest, ByteOrderMarkIsSkippedOnLoadAndKeptOnSave) {
    // If the mark were taken as part of the first line, [CONNECT] would not be recognised and the
    // defaults would load instead of COM3 and 4.
    const std::string bom = "\xEF\xBB\xBF";
    WriteFile(bom + "[CONNECT]\r\nSerialTcp=1\r\nComName=COM3\r\nDeviceID=4\r\n");
    std::unique_ptr<ProcessorLink> link(CreateProcessorLink(path));
    EXPECT_EQ(link->transportKind, TransportKind::kSerial);
    EXPECT_EQ(link->serial.comName, "COM3");
    EXPECT_EQ(link->deviceId, 4);
    link->deviceId = 5;
    SaveSettings(*link);
    EXPECT_EQ(ReadFile(),
              bom + "[CONNECT]\r\nSerialTcp=1\r\nComName=COM3\r\nDeviceID=5\r\nConnectFlag=0\r\n");
}

// Offers settings on a FIFO to every reader that opens it, until stopped.
class FifoWriter {
public:
    explicit FifoWriter(const std::string& path) : path_(path) {
        // The FIFO has to exist before the thread starts and tries to open it.
        mkfifo(path.c_str(), 0644);
        thread_ = std::thread([this] {
            const std::string text = "[CONNECT]\nSerialTcp=1\nDeviceID=5\n";
            while (!stop_) {
                // A non-blocking open for writing fails at once while nobody has the FIFO open for
                // reading. A blocking open would wait there, the loop would never see stop_, and
                // the destructor's join would hang.
                const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd < 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                (void)!write(fd, text.data(), text.size());
                close(fd);
            }
        });
    }
    ~FifoWriter() {
        stop_ = true;
        thread_.join();
    }

private:
    std::string path_;
    // Set by the thread that destroys the object and read by the writing thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(LinkSettingsTest, FifoIsNeitherReadNorReplaced) {
    // A reader may close its end before the write, which would raise SIGPIPE and end the whole
    // test program. Ignored, the signal turns into a failed write. The setting stays in force for
    // later tests in this process.
    std::signal(SIGPIPE, SIG_IGN);
    FifoWriter writer(path);
    std::unique_ptr<ProcessorLink> link(CreateProcessorLink(path));
    // The writer offers serial and device 5, so finding TCP and 0 shows that nothing was taken
    // from the FIFO.
    EXPECT_EQ(link->transportKind, TransportKind::kTcp);
    EXPECT_EQ(link->deviceId, 0);
    SaveSettings(*link);
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(LinkSettingsTest, DeviceIsNeitherReadNorReplaced) {
    ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
    ProcessorLink link;
    link.settingsPath = path;
    SaveSettings(link);
    EXPECT_EQ(WriteProfileString(path, "CONNECT", "DeviceID", "1"), 0);
    struct stat info {};
    // lstat looks at the link itself; stat would follow it to the device and miss a link that had
    // been replaced by a plain file.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Files(), std::vector<std::string>{"Rudoriza.ini"});
}

TEST_F(LinkSettingsTest, HugeFileIsNeitherReadNorRewritten) {
    // The run of x alone is 1 MiB, so the lines before it take the file over the limit. The valid
    // settings stand first, so reading just the beginning would show as serial and device 5.
    const std::string huge =
        "[CONNECT]\nSerialTcp=1\nDeviceID=5\n;" + std::string(1 << 20, 'x') + "\n";
    WriteFile(huge);
    std::unique_ptr<ProcessorLink> link(CreateProcessorLink(path));
    EXPECT_EQ(link->transportKind, TransportKind::kTcp);
    EXPECT_EQ(link->deviceId, 0);
    SaveSettings(*link);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of a megabyte each.
    EXPECT_TRUE(ReadFile() == huge);
}

TEST_F(LinkSettingsTest, SaveGoesToTheTargetOfALink) {
    const std::string target = folder + "/target.ini";
    std::ofstream(target) << "[CONNECT]\nSerialTcp=1\nDeviceID=3\n";
    // The target is relative, so it must be resolved against the folder of the link, not the
    // working directory of the process.
    ASSERT_EQ(symlink("target.ini", path.c_str()), 0);
    ProcessorLink link;
    link.settingsPath = path;
    link.transportKind = TransportKind::kSerial;
    link.deviceId = 8;
    link.serial.comName = "COM2";
    SaveSettings(link);
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadFile(), "[CONNECT]\nSerialTcp=1\nDeviceID=8\nConnectFlag=0\nComName=COM2\n");
    std::vector<std::string> files = Files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Rudoriza.ini", "target.ini"}));
}

TEST_F(LinkSettingsTest, WritableFileInAFolderThatIsNotIsRewrittenInPlace) {
    WriteFile("[CONNECT]\nSerialTcp=1\nDeviceID=3\n; a longer line that the save will shorten\n");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    // Either way the saving user cannot create files in the folder: as root the test keeps
    // ownership and the child is a stranger with 0755, otherwise the owner drops its own write
    // bit.
    ASSERT_EQ(chmod(folder.c_str(), geteuid() == 0 ? 0755 : 0555), 0);
    const int result = AsOrdinaryUser([this] {
        // WriteProfileString returns 1 on success, which is turned round into exit status 0. The
        // first write lengthens the file by one byte, from 3 to 12, and the second then works on
        // that rewritten content.
        return WriteProfileString(path, "CONNECT", "DeviceID", "12") == 1 &&
                       WriteProfileString(path, "CONNECT", "SerialTcp", "0") == 1
                   ? 0
                   : 1;
    });
    // Must come before the test ends, or TearDown could not remove the file.
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(),
              "[CONNECT]\nSerialTcp=0\nDeviceID=12\n; a longer line that the save will shorten\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"Rudoriza.ini"});
}

TEST_F(LinkSettingsTest, SaveByRootKeepsTheOwner) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can save another user's file";
    }
    WriteFile("[CONNECT]\nSerialTcp=0\n");
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    // Follows the chown, so that the mode checked below is the last thing set before the save.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ProcessorLink link;
    link.settingsPath = path;
    link.deviceId = 4;
    SaveSettings(link);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // A replacement file created by root would belong to root unless the save hands it back to the
    // former owner.
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Without proof that the save took place, an untouched file would pass the owner and mode
    // checks as well.
    EXPECT_NE(ReadFile().find("DeviceID=4"), std::string::npos);
}

// Root may write any file; one without a write bit was meant to stay as it is.
TEST_F(LinkSettingsTest, FileWithoutAnyWriteBitIsLeftAloneByAnyone) {
    const std::string before = "[CONNECT]\nSerialTcp=1\nComName=COM2\n";
    WriteFile(before);
    // No change of user here: when the tests run as root the system would permit the write, so the
    // refusal has to come from the code looking at the mode bits.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ProcessorLink link;
    link.settingsPath = path;
    link.deviceId = 9;
    SaveSettings(link);
    SaveLanguage(link);
    EXPECT_EQ(ReadFile(), before);
}

// Runs `routine` in a child process (as an ordinary user when the test runs as root), so that
// what it changes about its process stays there; its exit status.
int InChild(const std::function<int()>& routine) {
    // Forks for an ordinary user too, unlike AsOrdinaryUser, because a lowered file size limit
    // would otherwise hamper the tests that follow.
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(99);
        }
        _exit(routine());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// The disk fills while the file is rewritten in place (a limit on the file size stands in for
// it): the save fails, and the file keeps what it held instead of ending where space ran out.
TEST_F(LinkSettingsTest, RewriteInPlaceThatDoesNotFitLeavesTheFileWhole) {
    const std::string before = "[CONNECT]\nSerialTcp=1\nComName=COM2\nDeviceID=3\n";
    WriteFile(before);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), geteuid() == 0 ? 0755 : 0555), 0);
    const int result = InChild([&] {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error, much as it does on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // The limit is the file's present size, so a save that makes it longer fails while one of
        // equal or smaller size fits.
        const rlimit limit{before.size(), before.size()};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 2;
        }
        const bool longer =
            WriteProfileString(path, "CONNECT", "ComName", "/dev/serial/by-id/usb-FTDI-port0");
        // Dropping the 3 makes the file one byte shorter. Doing this after the failed save also
        // shows that the file can still be read and rewritten.
        const bool shorter = WriteProfileString(path, "CONNECT", "DeviceID", "");
        return !longer && shorter ? 0 : 1;
    });
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(), "[CONNECT]\nSerialTcp=1\nComName=COM2\nDeviceID=\n")
        << "only the save that fitted";
}

// A file of exactly the largest size that loads: a save that adds to it would make it a file
// that never loads again.
TEST_F(LinkSettingsTest, ASaveThatWouldCrossTheSizeLimitLeavesTheFileAndSaysWhyOnce) {
    std::string file = "[CONNECT]\nSerialTcp=1\nDeviceID=5\n;";
    // The text so far is 34 bytes, so 1048541 x's and the line end bring the file to exactly
    // 1048576. The leading semicolon makes all of the padding a comment.
    file += std::string((1u << 20) - file.size() - 1, 'x') + "\n";
    ASSERT_EQ(file.size(), 1u << 20);
    WriteFile(file);
    std::unique_ptr<ProcessorLink> link(CreateProcessorLink(path));
    EXPECT_EQ(link->deviceId, 5) << "1 MiB loads";
    // The file has neither ComName nor ConnectFlag, so saving a serial link has to add lines and
    // would pass the limit.
    link->serial.comName = "COM4";
    testing::internal::CaptureStderr();
    SaveSettings(*link);
    SaveLanguage(*link);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ReadFile() == file);
    EXPECT_NE(said.find(path + " would grow beyond 1 MiB"), std::string::npos) << said;
    // Both saves would add to the file, yet the two together may print only one line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Two programs saving at the same moment: the file ends as one of them saved it, whole.
TEST_F(LinkSettingsTest, TwoSavesAtOnceNeverMixTheirKeys) {
    const auto saved = [](int n) {
        return "[CONNECT]\nSerialTcp=0\nConnectFlag=" + std::to_string(n % 2) +
               "\nDeviceID=" + std::to_string(n) + "\nIP=10.0.0." + std::to_string(n) +
               "\nPort=" + std::to_string(1000 + n) + "\n";
    };
    WriteFile("[CONNECT]\nSerialTcp=1\nComName=COM2\n");
    // One round may happen to run the saves one after the other, so many rounds raise the chance
    // that they overlap. Later rounds start with all keys present and replace them in place, so
    // the same two results stay valid.
    for (int round = 0; round < 40; ++round) {
        pid_t children[2];
        for (int n = 1; n <= 2; ++n) {
            children[n - 1] = fork();
            if (children[n - 1] == 0) {
                ProcessorLink link;
                link.settingsPath = path;
                link.autoConnect = n % 2;
                link.deviceId = n;
                link.tcp.ipText = "10.0.0." + std::to_string(n);
                link.tcp.tcpPort = 1000 + n;
                SaveSettings(link);
                // Keeps the child from going on with the loop and the rest of the test program.
                _exit(0);
            }
        }
        for (pid_t child : children) waitpid(child, nullptr, 0);
        const std::string now = ReadFile();
        std::string a = saved(1), b = saved(2);
        // ComName comes from the starting file. TCP saves leave it where it stood, right after
        // SerialTcp, and the keys they add follow it.
        a.insert(a.find("ConnectFlag"), "ComName=COM2\n");
        b.insert(b.find("ConnectFlag"), "ComName=COM2\n");
        ASSERT_TRUE(now == a || now == b) << round << ":\n" << now;
    }
}

}  // namespace
