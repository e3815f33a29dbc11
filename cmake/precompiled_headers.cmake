# Precompiled headers: Qt's, GoogleTest's and the JSON library's headers are most of what a GUI
# file or a test compiles, so each target parses them once instead of once per file.
# vuz_precompile_headers() at the end of the top-level list applies them.
option(VUZ460_PCH "Precompile the Qt, GoogleTest and JSON headers" ON)

# ccache reuses a compile that read a precompiled header only when told that the header's
# defines and time stamps may be trusted (and, with g++, when the header is named in the
# preprocessed text). Set here, before any target takes the launcher.
if(VUZ460_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()

set(VUZ460_PCH_STD <algorithm> <array> <functional> <memory> <optional> <string> <vector>)
set(VUZ460_PCH_QT
    <QAbstractButton> <QApplication> <QComboBox> <QDialog> <QFont> <QFrame> <QImage> <QKeyEvent>
    <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPixmap> <QRadioButton> <QString> <QTimer>
    <QWidget>)

# Each group shares one precompiled header, made by its first target: a header the size of
# Qt's takes as long to precompile as several files take to compile. The targets of a group
# are compiled with the same options; g++ would ignore a header made with others (and parse
# the headers instead), which -Winvalid-pch reports.
function(vuz_share_precompiled_headers)
  cmake_parse_arguments(PARSE_ARGV 0 group "" "FIRST" "SHARERS;HEADERS")
  if(NOT TARGET ${group_FIRST})
    return()
  endif()
  target_precompile_headers(${group_FIRST} PRIVATE ${group_HEADERS})
  foreach(target ${group_SHARERS})
    if(TARGET ${target})
      target_precompile_headers(${target} REUSE_FROM ${group_FIRST})
    endif()
  endforeach()
endfunction()

function(vuz_precompile_headers)
  if(NOT VUZ460_PCH OR VUZ460_FUZZ)
    return()
  endif()
  vuz_share_precompiled_headers(
    FIRST vuz_widgets
    SHARERS vuz_canvas vuz_resources vuz_ui vuz_shell vuz_pages
    HEADERS ${VUZ460_PCH_STD} ${VUZ460_PCH_QT})
  vuz_share_precompiled_headers(
    FIRST widgets_tests
    SHARERS canvas_tests ui_tests shell_tests packaging_tests pages_tests
    HEADERS <gtest/gtest.h> ${VUZ460_PCH_STD} ${VUZ460_PCH_QT})
  # Programs only: with position-independent code on, a library compiles with -fPIC and a
  # program with -fPIE, and a header made for one is refused by the other.
  vuz_share_precompiled_headers(
    FIRST link_tests
    SHARERS sim_tests cli_tests
    HEADERS <gtest/gtest.h> <nlohmann/json.hpp> ${VUZ460_PCH_STD})
endfunction()
