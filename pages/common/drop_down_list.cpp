#include "drop_down_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <algorithm>

namespace {

// The style of the application, except that a list opens below its field and obeys its
// maximum of visible entries.
class ListBelowStyle : public QProxyStyle {
public:
    ListBelowStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

CDropDownList::CDropDownList(QWidget* parent) : QComboBox(parent) {
    auto* style = new ListBelowStyle;
    style->setParent(this);
    setStyle(style);
}

void CDropDownList::showPopup() {
    if (openHeight > 0 && count() > 0) {
        const int rowHeight = std::max(1, view()->sizeHintForRow(0));
        setMaxVisibleItems(std::max(1, (openHeight - height()) / rowHeight));
    }
    QComboBox::showPopup();
}
