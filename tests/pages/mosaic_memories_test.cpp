// What the Mosaic page reads back and refreshes after a memory recall, and the captions of its
// operating controls; its input switching and memory row are in input_switch_suite_test.cpp
// and memory_time_rows_suite_test.cpp.

#include "mosaic_fixture.h"

namespace {

// Follows window values from the simulator through a recall into link and on to the page's fields,
// then compares the control texts in each language. The recall test gives slot 5 values of its own
// while the page opens on memory 0, so the fields can match only if the read-back reached them.
// The caption test opens and takes down one page per language.
const Frame kProbe = MakeFrame({0xFE, 0x00, 0x00});

Frame Read(int subCode, int index = 0) {
    return MakeFrame({0xFE, subCode, index});
}

class MosaicMemories : public MosaicFixture {};

TEST_F(MosaicMemories, MemoryRecallReadsEverythingBack) {
    Open({}, [](SimState& s) {
        s.windowIndex = 1;
        s.inputWindow[5] = {700, 500, 132, 18};
    });
    EXPECT_EQ(Latched("preset", 4), std::vector<int>{0});
    Press("preset1");
    // The recall command has to precede the reads, which fetch what it loaded. The window reads
    // carry slot 1 * 4 + 1 = 5, memory index 1 and output index 1.
    EXPECT_EQ(Frames(),
              (std::vector<Frame>{kProbe, MakeFrame({0x10, 0x01}), Read(0x00), Read(0x08),
                                  Read(0x09, 5), Read(0x0A, 5), Read(0x0B, 5), Read(0x0C, 5)}));
    EXPECT_EQ(LongWaits(), std::vector<int>{500});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Getting data")});
    EXPECT_EQ(link->presetIndex, 1);
    EXPECT_EQ(Latched("preset", 4), std::vector<int>{1});
    EXPECT_EQ(Fields(Mosaic::kInputWindow), (std::vector<QString>{"700", "500", "100", "10"}));
}

TEST_F(MosaicMemories, CaptionsOfTheOperatingControls) {
    for (int language : {0, 1}) {
        SimOptions options;
        options.language = language;
        Open(options);
        const bool zh = language != 0;
        EXPECT_EQ(Radio(QStringLiteral("oneKeySwitch"))->text(),
                  zh ? QStringLiteral("一键直接切换") : QStringLiteral("One Key Switch"));
        EXPECT_EQ(Radio(QStringLiteral("preselectSwitch"))->text(),
                  zh ? QStringLiteral("预选+TAKE切换") : QStringLiteral("Pre.+TAKE Switch"));
        EXPECT_EQ(Label("switchModeLabel")->text(),
                  zh ? QStringLiteral("切换模式") : QStringLiteral("Switch Mode"));
        EXPECT_EQ(Label("presetLabel")->text(),
                  zh ? QStringLiteral("显示模式") : QStringLiteral("Dis. Mode"));
        // The next pass opens a new page, so this one must go first.
        TearDown();
    }
}

}  // namespace
