/*
 * Checks how a setup document is parsed, written as text and stored on disk. Most tests start from
 * one valid document, change it as JSON and parse its dump, so each goes through the same text
 * path as a real file. A fault must refuse the whole document with a telling message, while an
 * unknown field only brings a warning. The last test leaves the parser aside and works on real
 * files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "setup_file.h"

namespace {

// A sound file of the two-way mosaic with the windows of M1.
SetupJson MosaicFile() {
    const SetupJson window = {{"width", 1920}, {"height", 1080}, {"hStart", 32}, {"vStart", 8}};
    SetupJson j = {{"format", "vuz460-setup"},
                   {"version", 1},
                   {"processorVersion", 115},
                   {"deviceId", 1},
                   {"savedAt", "2026-12-25T15:00:00Z"},
                   {"program", "vuz460ctl 1.08"},
                   {"resolution", 6},
                   {"appMode", 1},
                   {"out4Mode", 0},
                   {"switchMode", 1},
                   {"windowInput", {1, 2, nullptr, nullptr}},
                   {"presetIndex", 0},
                   {"brightness", 75},
                   {"colour", 50},
                   {"contrast", 50},
                   {"outputBrightness", 32},
                   {"ledTotalWidth", 3840},
                   {"ledTotalHeight", 1080}};
    for (const char* name : {"unitArea", "inputWindow", "outputWindow"}) {
        // Sixteen null entries, four slots for each of four memories. Only slots 0 and 1 of M1 get
        // a window, the two that a two-way mosaic needs; a null stands for a slot that is not set.
        SetupJson list(std::vector<SetupJson>(16));
        list[0] = window;
        list[1] = window;
        j[name] = list;
    }
    return j;
}

// Returns the error text for the caller to search. If the document is accepted after all, the
// check in here fails and prints the JSON that got through.
std::string Refusal(const SetupJson& j) {
    SetupDocument document;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_FALSE(ParseSetupDocument(j.dump(), document, warnings, error)) << j.dump();
    return error;
}

TEST(SetupFile, ASoundFileLoadsAndWritesBackTheSame) {
    SetupDocument document;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(ParseSetupDocument(MosaicFile().dump(), document, warnings, error)) << error;
    EXPECT_TRUE(warnings.empty());
    // The parser splits the document: settings go to config, facts about the file and the
    // processor to info.
    EXPECT_EQ(document.config["brightness"], 75);
    EXPECT_EQ(document.info["processorVersion"], 115);
    // Written and read again, indented or on one line, it is the same document.
    for (bool oneLine : {false, true}) {
        const std::string text = SetupDocumentText(document, oneLine);
        EXPECT_EQ(text.find('\n') == std::string::npos, oneLine) << "one line, or one field a line";
        SetupDocument again;
        ASSERT_TRUE(ParseSetupDocument(text, again, warnings, error)) << error;
        // Comparing the second text with the first shows that a write and a read lose nothing, in
        // either layout.
        EXPECT_EQ(SetupDocumentText(again, oneLine), text);
    }
}

// Every kind of fault refuses the whole file with a message naming the field, its value and
// what is allowed.
TEST(SetupFile, FaultsRefuseTheWholeFile) {
    // Each case makes one change to a sound document and names a piece of the expected message.
    // The pieces include list index, memory and slot, so a wrong index calculation fails too. The
    // value 18446744073709551615 is the largest unsigned 64-bit number; it must be reported as
    // written, not wrapped to a negative one.
    const struct {
        const char* what;
        std::function<void(SetupJson&)> change;
        const char* message;
    } cases[] = {
        {"format", [](SetupJson& j) { j["format"] = "show"; }, "format is \"show\""},
        {"no format", [](SetupJson& j) { j.erase("format"); }, "format is missing"},
        {"newer version", [](SetupJson& j) { j["version"] = 2; }, "version 2 is newer"},
        {"version text", [](SetupJson& j) { j["version"] = "1"; }, "version must be"},
        {"range", [](SetupJson& j) { j["brightness"] = 101; }, "brightness is 101; allowed 0..100"},
        {"negative", [](SetupJson& j) { j["outputBrightness"] = -1; }, "outputBrightness is -1"},
        {"too large for any number", [](SetupJson& j) { j["colour"] = 18446744073709551615u; },
         "colour is 18446744073709551615; allowed 0..100"},
        {"resolution 4", [](SetupJson& j) { j["resolution"] = 4; }, "allowed 0..12 except 4"},
        {"not a number", [](SetupJson& j) { j["contrast"] = "50"; }, "contrast must be a whole"},
        {"fraction", [](SetupJson& j) { j["colour"] = 50.5; }, "colour must be a whole"},
        {"window member", [](SetupJson& j) { j["inputWindow"][1]["width"] = 70000; },
         "inputWindow[1] (M1 slot 1).width is 70000; allowed 0..65535"},
        {"window without a member", [](SetupJson& j) { j["outputWindow"][0].erase("vStart"); },
         "outputWindow[0] (M1 slot 0) has no \"vStart\""},
        {"short list", [](SetupJson& j) { j["unitArea"].erase(15); }, "list of 16 entries"},
        {"half a memory", [](SetupJson& j) { j["outputWindow"][1] = nullptr; },
         "outputWindow[1] (M1 slot 1) is missing"},
        {"mode: a switcher field", [](SetupJson& j) { j["pipEnabled"] = 0; },
         "pipEnabled does not fit the file's App. Mode, App.M2(2 Mosaic)"},
        {"mode: a third output", [](SetupJson& j) { j["unitArea"][2] = j["unitArea"][0]; },
         "unitArea[2] (M1 slot 2) does not fit"},
        {"mode: a border of images",
         [](SetupJson& j) {
             // The list needs its full four entries before one is filled in, so that the refusal
             // is about the mode and not about the list's length.
             j["windowBorder"] = {nullptr, nullptr, nullptr, nullptr};
             j["windowBorder"][0] = {
                 {"enabled", 1}, {"red", 0}, {"green", 0}, {"blue", 0}, {"width", 3}};
         },
         "windowBorder[0] does not fit"},
        {"mode: out4 fixed in App.M4",
         [](SetupJson& j) {
             // The mode changes along with the field because it sets the range: in App.M4 out4Mode
             // has only the value 0 left, hence "allowed 0..0".
             j["appMode"] = 3;
             j["out4Mode"] = 1;
         },
         "out4Mode is 1; allowed 0..0"},
        {"missing field", [](SetupJson& j) { j.erase("switchMode"); }, "switchMode is missing"},
        {"a list that is no list", [](SetupJson& j) { j["windowInput"] = 1; },
         "windowInput must be a list"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one fault from hiding the next.
        SetupJson j = MosaicFile();
        c.change(j);
        EXPECT_NE(Refusal(j).find(c.message), std::string::npos) << c.what << ": " << Refusal(j);
    }
}

TEST(SetupFile, TheModeAndResolutionNarrowTheRanges) {
    SetupJson j = MosaicFile();
    j["appMode"] = 0;
    // The mode decides which fields may be present, so turning the mosaic into a switcher document
    // means taking out the mosaic's fields as well as adding the switcher's own.
    for (const char* name : {"ledTotalWidth", "ledTotalHeight", "unitArea"}) j.erase(name);
    j["transitionTime"] = 1;
    j["transitionEffect"] = 3;
    j["pipEnabled"] = 0;
    for (const char* name : {"inputWindow", "outputWindow"}) {
        // With PIP off a memory has a single window, so only slot 0 stays filled.
        for (int i = 1; i < 16; ++i) j[name][i] = nullptr;
    }
    SetupDocument document;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_TRUE(ParseSetupDocument(j.dump(), document, warnings, error)) << error;
    // No wipes at 3072x720.
    j["resolution"] = 9;
    // The same document passed above with resolution 6. Only the resolution has changed, and
    // effect 3 now falls outside the range, which has shrunk to 1..2.
    EXPECT_NE(Refusal(j).find("transitionEffect is 3; allowed 1..2 (no wipes at 3072x720_60Hz)"),
              std::string::npos);
}

TEST(SetupFile, UnknownFieldsAreNamedAndLeftOut) {
    SetupJson j = MosaicFile();
    j["language"] = 1;
    j["wallName"] = "stage left";
    SetupDocument document;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(ParseSetupDocument(j.dump(), document, warnings, error)) << error;
    // ASSERT, because the lines below index both warnings.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"language\""), std::string::npos);
    EXPECT_NE(warnings[1].find("\"wallName\""), std::string::npos);
    EXPECT_FALSE(document.config.contains("wallName"));
    // An unknown field is gone for good: writing the document again does not bring it back.
    EXPECT_EQ(SetupDocumentText(document, true).find("wallName"), std::string::npos);
}

TEST(SetupFile, HostileTextIsRefusedUnread) {
    // In turn: no text, valid JSON that is not an object, a cut-off object, plain words, nesting
    // deep enough to exhaust the stack of a parser that recurses without a limit, and a text one
    // character over the size limit.
    const std::string cases[] = {
        "",
        "[]",
        "{",
        "nonsense",
        std::string(100000, '[') + std::string(100000, ']'),
        std::string(kSetupDocumentLimit + 1, ' '),
    };
    for (const std::string& text : cases) {
        SetupDocument document;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_FALSE(ParseSetupDocument(text, document, warnings, error)) << text.substr(0, 20);
        // A refusal without a reason would leave the user with nothing to act on.
        EXPECT_FALSE(error.empty());
    }
}

TEST(SetupFile, FilesAreReplacedWholeAndReadOnlyWhenRegular) {
    // Has to be a writable array, since mkdtemp() replaces the six X's in place.
    char folder[] = "/tmp/setup-file-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/show.vuz460.json";
    std::string error, text;
    ASSERT_TRUE(WriteSetupFile(path, "old", error)) << error;
    // Writes over an existing file on purpose; the read below must find the new text alone, with
    // nothing left of the old.
    ASSERT_TRUE(WriteSetupFile(path, "new text", error)) << error;
    ASSERT_TRUE(ReadSetupFile(path, text, error)) << error;
    EXPECT_EQ(text, "new text");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IRGRP, 0u) << "a setup file is no secret";
    // A replaced file keeps its mode, and a link its target.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const std::string link = std::string(folder) + "/link.vuz460.json";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteSetupFile(link, "through the link", error)) << error;
    struct stat linkStat {};
    // lstat() looks at the link itself, where stat() would follow it. Replacing the file at the
    // link's own path would have left a regular file here and the old text in the target.
    ASSERT_EQ(lstat(link.c_str(), &linkStat), 0);
    EXPECT_TRUE(S_ISLNK(linkStat.st_mode));
    ASSERT_TRUE(ReadSetupFile(path, text, error));
    EXPECT_EQ(text, "through the link");
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds next to the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_FALSE(ReadSetupFile(folder, text, error)) << "a folder";
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
    const std::string fifo = std::string(folder) + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A plain blocking open of a FIFO for reading waits until someone opens it for writing, and
    // nobody does here.
    EXPECT_FALSE(ReadSetupFile(fifo, text, error)) << "a FIFO must not hang the reader";
    const std::string big = std::string(folder) + "/big";
    // The temporary stream closes at the end of this statement, so the whole file, one byte over
    // the limit, is on disk before it is read.
    std::ofstream(big) << std::string(kSetupDocumentLimit + 1, ' ');
    EXPECT_FALSE(ReadSetupFile(big, text, error));
    EXPECT_FALSE(WriteSetupFile(std::string(folder) + "/no/such/folder/x", "x", error));
    // rmdir() removes only an empty folder, so the files go first.
    for (const std::string& p : {path, fifo, big, link}) unlink(p.c_str());
    rmdir(folder);
}

}  // namespace
