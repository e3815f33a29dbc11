#pragma once

// A mode page under test: the simulator on loopback TCP, a connected link with the full
// read-back done, the fast clock, and the message boxes and progress texts the page shows.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "round_button.h"
#include "sim_gui_test.h"

class PageFixture : public SimGuiTest {
protected:
    // Starts the simulator with `options`, lets `prepare` adjust its state, connects.
    void ConnectSim(SimOptions options = {}, const std::function<void(SimState&)>& prepare = {}) {
        StartSimulator(options, prepare);
        link.reset(CreateProcessorLink(::testing::TempDir() + "no-such-dir/Rudoriza.ini"));
        ConnectOverTcp(*link);
        theLink = link.get();
        FailFramesFromThisThread();
    }

    // The processor answers that it is working (a VGA adjustment runs) for the rest of the
    // case; what it took to start is forgotten.
    void MakeWorking() {
        SimOptions working = sim->Options();
        working.busyMs = 600000;
        sim->SetOptions(working);
        sim->HandleFrame(MakeFrame({0x17}));
        ClearSeen();
    }
};

// A mode page's controls, reached by their object names, and the wait for its operations.
class PageControls : public PageFixture {
protected:
    virtual QWidget* PageWidget() = 0;
    // Waits for a worker and lets its follow-up (and what it posted, such as the canvas
    // notifications) run.
    virtual void Settle() = 0;

    CRoundButton* Button(const QString& name) { return Child<CRoundButton>(PageWidget(), name); }
    QLabel* Label(const QString& name) { return Child<QLabel>(PageWidget(), name); }
    QRadioButton* Radio(const QString& name) { return Child<QRadioButton>(PageWidget(), name); }
    bool Shown(QWidget* widget) { return widget->isVisibleTo(PageWidget()); }

    void Press(const QString& name) {
        Button(name)->click();
        Settle();
    }

    // Latched buttons of a group named prefix<first>..prefix<first + count - 1>.
    std::vector<int> Latched(const QString& prefix, int count, int first = 0) {
        std::vector<int> latched;
        for (int i = first; i < first + count; ++i) {
            if (Button(prefix + QString::number(i))->latched()) {
                latched.push_back(i);
            }
        }
        return latched;
    }
};

// A mode page of type `Page`, opened by the fixture of the page.
template <class Page>
class ModePageFixture : public PageControls {
protected:
    void ClosePage() override { page.reset(); }
    QWidget* PageWidget() override { return page.get(); }
    void Settle() override {
        page->OperationsForTest().WaitForWorker();
        QCoreApplication::processEvents();
    }

    // The page opened on the link as it stands; what the opening sent is forgotten.
    void OpenPage() {
        page = std::make_unique<Page>(nullptr);
        ClearSeen();
    }

    std::unique_ptr<Page> page;
};
