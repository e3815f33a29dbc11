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

function(vuz_precompile_headers)
  if(NOT VUZ460_PCH OR VUZ460_FUZZ)
    return()
  endif()
  set(qt_libraries vuz_widgets vuz_canvas vuz_resources vuz_shell_core vuz_shell vuz_pages)
  set(qt_tests widgets_tests canvas_tests shell_tests packaging_tests pages_tests)
  foreach(target ${qt_libraries})
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${VUZ460_PCH_STD} ${VUZ460_PCH_QT})
    endif()
  endforeach()
  foreach(target ${qt_tests})
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${VUZ460_PCH_STD}
                                ${VUZ460_PCH_QT})
    endif()
  endforeach()
  foreach(target link_tests sim_tests vuz_test_support)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${VUZ460_PCH_STD})
    endif()
  endforeach()
  if(TARGET cli_tests)
    target_precompile_headers(cli_tests PRIVATE <gtest/gtest.h> <nlohmann/json.hpp>
                              ${VUZ460_PCH_STD})
  endif()
endfunction()
