# Writes OUTPUT, a C++ file that holds each file of ASSETS (separated by |) as a byte array, so
# that the program reads nothing at run time.
string(REPLACE "|" ";" ASSETS "${ASSETS}")
set(body "#include \"ctl_http_assets.h\"\n\nnamespace {\n\n")
set(table "")
set(index 0)
foreach(asset IN LISTS ASSETS)
  get_filename_component(name ${asset} NAME)
  get_filename_component(ext ${asset} LAST_EXT)
  if(ext STREQUAL ".html")
    set(type "text/html; charset=utf-8")
  elseif(ext STREQUAL ".css")
    set(type "text/css; charset=utf-8")
  elseif(ext STREQUAL ".js")
    set(type "text/javascript; charset=utf-8")
  elseif(ext STREQUAL ".svg")
    set(type "image/svg+xml")
  else()
    message(FATAL_ERROR "no content type for ${asset}")
  endif()
  file(READ ${asset} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kAsset${index}[] = {${bytes}0};\n")
  string(APPEND table "        {\"/${name}\", \"${type}\", {reinterpret_cast<const char*>(kAsset${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "\n}  // namespace\n\n"
  "const std::vector<CtlHttpAsset>& CtlHttpAssets() {\n"
  "    static const std::vector<CtlHttpAsset> assets = {\n${table}    };\n"
  "    return assets;\n}\n\n"
  "const CtlHttpAsset* FindCtlHttpAsset(std::string_view path) {\n"
  "    for (const CtlHttpAsset& asset : CtlHttpAssets()) {\n"
  "        if (asset.path == path) {\n            return &asset;\n        }\n    }\n"
  "    return nullptr;\n}\n")
file(WRITE ${OUTPUT}.new "${body}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
