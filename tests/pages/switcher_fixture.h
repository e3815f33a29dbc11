#pragma once

#include <QRadioButton>

#include "common_page_fixture.h"
#include "diagram_button.h"
#include "switcher/switcher_page.h"

// The Switcher page opened on a simulated processor in App. Mode 1.
class SwitcherFixture : public PageFixture {
protected:
    void ClosePage() override { page.reset(); }

    void Open(SimOptions options = {}, const std::function<void(SimState&)>& prepare = {}) {
        ConnectSim(options, prepare);
        ASSERT_EQ(link->appMode, 0);
        page = std::make_unique<CSizeSet>(nullptr);
        ClearSeen();
    }

    // Waits for a worker and lets its follow-up run.
    void Settle() {
        page->OperationsForTest().WaitForWorker();
        QCoreApplication::processEvents();
    }

    CRoundButton* Button(const QString& name) { return Child<CRoundButton>(page.get(), name); }
    CRoundButton* Input(int code) { return Button(QStringLiteral("input%1").arg(code)); }
    CRoundButton* PipInput(int code) { return Button(QStringLiteral("pipInput%1").arg(code)); }
    QRadioButton* Radio(const QString& name) { return Child<QRadioButton>(page.get(), name); }
    QLabel* Label(const QString& name) { return Child<QLabel>(page.get(), name); }
    QLineEdit* Field(int row, int field) {
        return Child<QLineEdit>(page.get(), QStringLiteral("geometry%1_%2").arg(row).arg(field));
    }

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

    void Type(int row, std::array<const char*, 4> values) {
        for (int field = 0; field < 4; ++field) {
            Field(row, field)->setText(QString::fromUtf8(values[static_cast<size_t>(field)]));
        }
    }

    std::unique_ptr<CSizeSet> page;
};

// Simulator options and state for a page in a given situation.
inline std::function<void(SimState&)> WithPip(int pip) {
    return [pip](SimState& s) { s.pipEnabled = pip; };
}
