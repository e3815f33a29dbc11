#pragma once

// A setup page under test: a settings file in a scratch folder, the link made from it, the
// simulator on loopback TCP, the fast clock, and the message boxes the page shows.

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "escape_on_show.h"
#include "sim_gui_test.h"

template <class Page>
class SetupPageTest : public SimGuiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settingsPath = dir.filePath(QStringLiteral("Rudoriza.ini")).toStdString();
    }

    void ClosePage() override { page.reset(); }

    // The program's start: the link created from the settings file.
    void CreateLink() {
        if (link) {
            CloseTransport(*link);
        }
        link.reset(CreateProcessorLink(settingsPath));
        theLink = link.get();
    }

    // Connects the link to the simulator over TCP as device 1.
    void ConnectLink() { ConnectOverTcp(*link); }

    void OpenPage() {
        FailFramesFromThisThread();
        page = std::make_unique<Page>(nullptr);
    }

    // A frame to device 1 with bytes 2 onward as given.
    static Frame Command(const std::vector<uint8_t>& bytes) {
        Frame frame{0x90, 0x01};
        for (size_t i = 0; i < bytes.size(); ++i) {
            frame[2 + i] = bytes[i];
        }
        frame[12] = 0x90;
        return frame;
    }
    static Frame Command(uint8_t code, uint8_t b3 = 0, uint8_t b4 = 0) {
        return Command(std::vector<uint8_t>{code, b3, b4});
    }

    template <class T>
    T* Child(const QString& name) {
        return ::Child<T>(page.get(), name);
    }

    // Shows the page and compares it with docs/screenshots/<name>.png.
    void SaveScreenshot(const QString& name) { ExpectScreenshot(page.get(), name); }

    QTemporaryDir dir;
    std::string settingsPath;
    std::unique_ptr<Page> page;
};
