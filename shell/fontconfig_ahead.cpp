/*
 * Runs FcInit on a thread that Wait, or at latest the destructor, joins.
 */
#include "fontconfig_ahead.h"

#include <fontconfig/fontconfig.h>

FontconfigAhead::FontconfigAhead() : loader([] { FcInit(); }) {}

FontconfigAhead::~FontconfigAhead() {
    Wait();
}

void FontconfigAhead::Wait() {
    if (loader.joinable()) {
        loader.join();
    }
}
