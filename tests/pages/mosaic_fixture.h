/*
 * Opens the Mosaic page on a simulated processor and lets tests work its fields and buttons as a
 * user would. Open has to come first, since the other helpers look into the page it creates. The
 * readers return what the page shows, not what the record holds, so tests compare the two.
 */
#pragma once

#include "common_page_fixture.h"
#include "diagram_button.h"
#include "mosaic/mosaic.h"

// The Mosaic page opened on a simulated processor in a mosaic App. Mode (index 1 by default).
class MosaicFixture : public ModePageFixture<Mosaic> {
protected:
    void Open(SimOptions options = {}, const std::function<void(SimState&)>& prepare = {}) {
        // Index 0 counts as unset here, so a test cannot open the page in that mode through Open.
        if (options.appMode == 0) {
            options.appMode = 1;
        }
        ConnectSim(options, prepare);
        ASSERT_EQ(link->appMode, options.appMode);
        OpenPage();
    }

    QLineEdit* Field(int group, int field) {
        return Child<QLineEdit>(page.get(), QStringLiteral("field%1_%2").arg(group).arg(field));
    }
    QString Reference(int group, int field) {
        return Label(QStringLiteral("reference%1_%2").arg(group).arg(field))->text();
    }
    bool Marker(int group) { return page->GeometryGroupForTest(group).MarkerVisible(); }
    std::array<bool, 4> Markers() { return {Marker(0), Marker(1), Marker(2), Marker(3)}; }

    // Fills from field 0 on; fields past the given values keep their text.
    void Type(int group, std::initializer_list<const char*> values) {
        int field = 0;
        for (const char* value : values) {
            Field(group, field++)->setText(QString::fromUtf8(value));
        }
    }

    std::vector<QString> Fields(int group) {
        std::vector<QString> texts;
        // Groups differ in their number of fields: the wall has two, a window four.
        for (int field = 0; field < page->GeometryGroupForTest(group).FieldCount(); ++field) {
            texts.push_back(Field(group, field)->text());
        }
        return texts;
    }

    std::vector<int> LatchedOutputs() {
        std::vector<int> latched;
        for (int k = 0; k < 4; ++k) {
            if (Button(QStringLiteral("output%1").arg(k))->latched()) {
                latched.push_back(k);
            }
        }
        return latched;
    }
};

// A window as width, height, hStart, vStart, for comparisons.
template <typename Window>
std::array<int, 4> Rect(const Window& r) {
    return {r.width, r.height, r.hStart, r.vStart};
}
