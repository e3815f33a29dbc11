#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <thread>

#include "advanced/advanced.h"
#include "fake_clock.h"
#include "message_box.h"
#include "processor_link.h"
#include "profile.h"
#include "progress.h"
#include "round_button.h"
#include "simulator.h"
#include "transport.h"

namespace {

using Frame = std::array<uint8_t, 13>;

class AdvancedPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settingsPath = dir.filePath(QStringLiteral("Rudoriza.ini")).toStdString();
        SetMessageSink([this](const MessageRecord& message) { messages.push_back(message); });
    }

    void TearDown() override {
        page.reset();
        if (link) {
            CloseTransport(*link);
        }
        theLink = nullptr;
        SetMessageSink(nullptr);
    }

    // Connected to a processor started with `options`, the page opened.
    void Open(SimOptions options = {}) {
        sim = std::make_unique<Simulator>(options);
        const int port = sim->ListenTcp();
        ASSERT_GT(port, 0);
        link.reset(CreateProcessorLink(settingsPath));
        theLink = link.get();
        link->deviceId = 1;
        link->ipAddress = 0x7F000001;
        link->tcpPort = port;
        ASSERT_EQ(Connect(*link), 1);
        sim->ClearReceived();
        clock.clock.Clear();
        page = std::make_unique<CAdvanced>(nullptr);
    }

    // The commands the processor has received (read requests left out), once `count` are in.
    std::vector<Frame> Commands(size_t count) {
        std::vector<Frame> commands;
        for (int attempt = 0; attempt < 200; ++attempt) {
            commands.clear();
            for (const Frame& frame : sim->ReceivedFrames()) {
                if (frame[2] != 0xFE) {
                    commands.push_back(frame);
                }
            }
            if (commands.size() >= count) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return commands;
    }

    static Frame Command(uint8_t code, uint8_t b3 = 0, uint8_t b4 = 0) {
        return Frame{0x90, 0x01, code, b3, b4, 0, 0, 0, 0, 0, 0, 0, 0x90};
    }

    template <class T>
    T* Child(const char* name) {
        T* child = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QStringList Items(QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) {
            items << list->itemText(i);
        }
        return items;
    }

    QStringList Labels() {
        QStringList texts;
        for (QLabel* label : page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            texts << label->text();
        }
        return texts;
    }

    ScopedFakeClock clock;
    QTemporaryDir dir;
    std::string settingsPath;
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<ProcessorLink> link;
    std::unique_ptr<CAdvanced> page;
    std::vector<MessageRecord> messages;
};

TEST_F(AdvancedPageTest, ShowsTheRecord) {
    SimOptions options;
    options.resolution = 9;
    options.appMode = 4;
    Open(options);
    auto* resolutions = Child<QComboBox>("resolutionList");
    ASSERT_EQ(resolutions->count(), 12);
    EXPECT_EQ(resolutions->itemText(0), QStringLiteral("1024x768_60Hz"));
    EXPECT_EQ(resolutions->itemText(11), QStringLiteral("1600x1344_60Hz"));
    EXPECT_EQ(resolutions->currentText(), QStringLiteral("3072x720_60Hz"));
    EXPECT_EQ(Child<QComboBox>("appModeList")->currentText(), QStringLiteral("App.M5(4 Images)"));
    EXPECT_TRUE(Child<QRadioButton>("englishRadio")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("out4FollowRadio")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("out4FixedRadio")->isEnabled());
    EXPECT_EQ(page->pendingResolution, 9);
    EXPECT_EQ(page->pendingAppMode, 4);
}

TEST_F(AdvancedPageTest, ListPositionGivesTheResolutionCode) {
    Open();
    auto* list = Child<QComboBox>("resolutionList");
    const int codes[12] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int position = 11; position >= 0; --position) {
        list->setCurrentIndex(position);
        EXPECT_EQ(page->pendingResolution, codes[position]) << position;
        EXPECT_EQ(page->pendingAction, CAdvanced::kSetResolutionAndMode);
    }
    EXPECT_EQ(link->resolution, 6);  // only Set changes the record
}

TEST_F(AdvancedPageTest, SetSendsThePendingValuesAndWaitsThirtySeconds) {
    Open();
    Child<QComboBox>("resolutionList")->setCurrentIndex(5);  // "1920x1080_60Hz"
    Child<QComboBox>("appModeList")->setCurrentIndex(3);     // "App.M4(4 Mosaic)"
    link->out4Mode = 1;
    Child<QRadioButton>("out4FixedRadio")->setChecked(true);
    Child<CRoundButton>("setButton")->click();

    EXPECT_EQ(Commands(1), std::vector<Frame>{Command(0x1A, 6, 3)});
    EXPECT_EQ(clock.clock.Requests(), (std::vector<int>{200, 30000}));
    EXPECT_EQ(page->findChild<CProgress*>()->ShownText(),
              QStringLiteral("Changing resolution and App. Mode"));
    EXPECT_EQ(link->resolution, 6);
    EXPECT_EQ(link->appMode, 3);
    EXPECT_EQ(link->out4Mode, 0);
    EXPECT_TRUE(Child<QRadioButton>("out4FollowRadio")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("out4FixedRadio")->isEnabled());
    EXPECT_EQ(sim->State().appMode, 3);
}

TEST_F(AdvancedPageTest, SetWithUnchangedValuesSendsNothing) {
    Open();
    auto* list = Child<QComboBox>("resolutionList");
    list->setCurrentIndex(0);
    list->setCurrentIndex(5);  // back to the record's 1920x1080_60Hz
    Child<CRoundButton>("setButton")->click();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Commands(0).empty());
    EXPECT_TRUE(clock.clock.Requests().empty());  // no worker, no progress dialog
}

TEST_F(AdvancedPageTest, ResolutionCodeFourShowsNoSelectionAndIsSentBack) {
    SimOptions options;
    Open(options);
    link->resolution = 4;
    page = std::make_unique<CAdvanced>(nullptr);
    EXPECT_EQ(Child<QComboBox>("resolutionList")->currentIndex(), -1);
    Child<QComboBox>("appModeList")->setCurrentIndex(1);
    Child<CRoundButton>("setButton")->click();
    EXPECT_EQ(Commands(1), std::vector<Frame>{Command(0x1A, 4, 1)});
}

TEST_F(AdvancedPageTest, DeviceResetThenSetSendsBoth) {
    Open();
    Child<QComboBox>("appModeList")->setCurrentIndex(2);
    Child<CRoundButton>("resetButton")->click();
    EXPECT_EQ(Commands(1), std::vector<Frame>{Command(0x18)});
    EXPECT_EQ(clock.clock.Requests(), (std::vector<int>{200, 30000}));
    EXPECT_EQ(page->findChild<CProgress*>()->ShownText(), QStringLiteral("Init system"));
    EXPECT_EQ(page->pendingAction, CAdvanced::kResetDevice);

    Child<CRoundButton>("setButton")->click();
    EXPECT_EQ(Commands(2), (std::vector<Frame>{Command(0x18), Command(0x1A, 6, 2)}));
    EXPECT_EQ(link->appMode, 2);
}

TEST_F(AdvancedPageTest, LanguageSwitchSendsSavesAndRelabels) {
    Open();
    auto* modes = Child<QComboBox>("appModeList");
    modes->setCurrentIndex(4);
    const QStringList englishItems = Items(modes);
    EXPECT_TRUE(Labels().contains(QStringLiteral("Resolution")));

    Child<QRadioButton>("chineseRadio")->click();
    EXPECT_EQ(Commands(1), std::vector<Frame>{Command(0x19, 1)});
    EXPECT_EQ(clock.clock.Requests(), std::vector<int>{200});
    EXPECT_EQ(link->language, 1);
    EXPECT_EQ(ReadProfileString(settingsPath, "CONNECT", "LauFlag"), "1");
    EXPECT_TRUE(Labels().contains(QStringLiteral("分辨率")));
    EXPECT_TRUE(Labels().contains(QStringLiteral("OUT4分辨率")));
    EXPECT_EQ(Child<CRoundButton>("setButton")->text(), QStringLiteral("设置"));
    EXPECT_EQ(Child<CRoundButton>("resetButton")->text(), QStringLiteral("复位"));
    EXPECT_EQ(Child<QRadioButton>("out4FollowRadio")->text(), QStringLiteral("使用输出分辨率"));
    EXPECT_EQ(Items(modes), (QStringList{"App.M1(切换器)", "App.M2(2路拼接)", "App.M3(3路拼接)",
                                         "App.M4(4路拼接)", "App.M5(4画面)", "App.M6(3画面)"}));
    // The relabelled list keeps showing the App. Mode that Set would send.
    EXPECT_EQ(modes->currentIndex(), 4);
    EXPECT_EQ(page->pendingAppMode, 4);

    Child<QRadioButton>("englishRadio")->click();
    EXPECT_EQ(Commands(2), (std::vector<Frame>{Command(0x19, 1), Command(0x19, 0)}));
    EXPECT_EQ(link->language, 0);
    EXPECT_EQ(ReadProfileString(settingsPath, "CONNECT", "LauFlag"), "0");
    EXPECT_EQ(Items(modes), englishItems);
    EXPECT_EQ(modes->currentIndex(), 4);
    EXPECT_EQ(Child<CRoundButton>("setButton")->text(), QStringLiteral("Setting"));
}

TEST_F(AdvancedPageTest, Output4RadiosSendAtOnceAndLeaveTheRecord) {
    Open();
    Child<QRadioButton>("out4FixedRadio")->click();
    Child<QRadioButton>("out4FollowRadio")->click();
    EXPECT_EQ(Commands(2), (std::vector<Frame>{Command(0x1B, 1), Command(0x1B, 0)}));
    EXPECT_EQ(clock.clock.Requests(), (std::vector<int>{200, 200}));
    EXPECT_EQ(link->out4Mode, 0);
    Child<QRadioButton>("out4FixedRadio")->click();
    EXPECT_EQ(link->out4Mode, 0);  // follows the processor at the next status read
}

TEST_F(AdvancedPageTest, ProgressTextFollowsTheLanguageWhenShown) {
    SimOptions options;
    options.language = 1;
    Open(options);
    Child<QComboBox>("appModeList")->setCurrentIndex(1);
    Child<CRoundButton>("setButton")->click();
    EXPECT_EQ(page->findChild<CProgress*>()->ShownText(),
              QStringLiteral("正在修改分辨率和应用模式"));
}

TEST_F(AdvancedPageTest, RendersInBothLanguages) {
    for (int language : {0, 1}) {
        SimOptions options;
        options.language = language;
        Open(options);
        QDir().mkpath(QStringLiteral("screenshots"));
        page->show();
        QApplication::processEvents();
        const QString file =
            QStringLiteral("screenshots/advanced_%1.png").arg(language ? "zh" : "en");
        EXPECT_TRUE(page->grab().save(file)) << file.toStdString();
    }
}

}  // namespace
