"use strict";
// The server sends a failed login back here with #failed.
if (location.hash === "#failed") {
  document.getElementById("failed").hidden = false;
}
