#pragma once

#include <QString>

#include "ui_text.h"

// The language the operator reads: the one the record holds at the moment of the call (English
// without a link). The text table itself takes the language from its caller; this is where the
// UI hands it the record's.
int RecordLanguage();
// Whether that language is Chinese.
bool UiChinese();
// The text in that language.
QString UiText(TextKey key);
