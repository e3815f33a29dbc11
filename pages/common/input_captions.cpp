/*
 * Puts a Chinese prefix for any non-zero language, else an English one, before the text
 * InputCaption gives for the code.
 */
#include "input_captions.h"

#include "page_buttons.h"

QString CurrentInputText(int language, int code) {
    return (language != 0 ? QStringLiteral("当前信号:  ") : QStringLiteral("Curr. input:  ")) +
           InputCaption(code);
}

QString PreselectedInputText(int language, int code) {
    return (language != 0 ? QStringLiteral("预选信号:  ") : QStringLiteral("Pre. input:  ")) +
           InputCaption(code);
}
