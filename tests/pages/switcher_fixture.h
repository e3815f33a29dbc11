#pragma once

#include "common_page_fixture.h"
#include "diagram_button.h"
#include "switcher/switcher_page.h"

// The Switcher page opened on a simulated processor in App. Mode 1.
class SwitcherFixture : public ModePageFixture<CSizeSet> {
protected:
    void Open(SimOptions options = {}, const std::function<void(SimState&)>& prepare = {}) {
        ConnectSim(options, prepare);
        ASSERT_EQ(link->appMode, 0);
        OpenPage();
    }

    CRoundButton* PipInput(int code) { return Button(QStringLiteral("pipInput%1").arg(code)); }
    QLineEdit* Field(int row, int field) {
        return Child<QLineEdit>(page.get(), QStringLiteral("geometry%1_%2").arg(row).arg(field));
    }

    void Type(int row, std::array<const char*, 4> values) {
        for (int field = 0; field < 4; ++field) {
            Field(row, field)->setText(QString::fromUtf8(values[static_cast<size_t>(field)]));
        }
    }
};

// Simulator options and state for a page in a given situation.
inline std::function<void(SimState&)> WithPip(int pip) {
    return [pip](SimState& s) { s.pipEnabled = pip; };
}
