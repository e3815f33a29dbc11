#pragma once

// Lets assistive technology toggle a radio button or a check box as a click does: from the
// event loop, and with the clicked signal that the pages act on. Qt's own toggle action only
// flips the check, so the page would show a choice that was never sent. Names, roles and
// states read as Qt's do. Installed once, before the first page is made.
void InstallCheckButtonAccessible();
