#pragma once

// Lets assistive technology see a round button as a push button with its caption and a press
// action; a button whose latched look marks a selection reads as a check box, checked while
// latched. A press clicks the button and never toggles it. Installed once, by the first
// round button made.
void InstallRoundButtonAccessible();
