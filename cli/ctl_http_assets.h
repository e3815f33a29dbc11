#pragma once

#include <string_view>
#include <vector>

// The control page's files, built into the program from cli/http/.
struct CtlHttpAsset {
    const char* path;  // "/page.js"
    const char* type;  // "text/javascript; charset=utf-8"
    std::string_view body;
};

const std::vector<CtlHttpAsset>& CtlHttpAssets();
const CtlHttpAsset* FindCtlHttpAsset(std::string_view path);
