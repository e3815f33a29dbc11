# Two builds of one commit give the same programs: Qt's resource compiler would otherwise stamp
# each picture with the time the checkout wrote it (format 1 carries no times; nothing reads
# them).
set(CMAKE_AUTORCC_OPTIONS --format-version 1)

# The distribution's hardening flags (dpkg-buildflags with hardening=+all) for the plain build,
# from which the Debian package is made: fortified calls, stack protector, RELRO with immediate
# binding, and PIE. Sanitizer and fuzz builds bring instrumentation of their own instead, and
# _FORTIFY_SOURCE would hide from AddressSanitizer the calls it checks.
option(VUZ460_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(VUZ460_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VUZ460_HARDENING OR NOT VUZ460_SANITIZE STREQUAL "" OR VUZ460_FUZZ)
  return()
endif()
if(NOT VUZ460_DPKG_BUILDFLAGS)
  message(STATUS "no dpkg-buildflags (package dpkg-dev): built without the hardening flags")
  return()
endif()

function(vuz460_buildflags kind out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${VUZ460_DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # The build type chooses optimisation and debug information; the file prefix map names the
  # folder dpkg-buildflags ran in, and is given below for the source and build folders.
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

vuz460_buildflags(CPPFLAGS cppflags)
vuz460_buildflags(CXXFLAGS cxxflags)
vuz460_buildflags(LDFLAGS ldflags)
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})

# Not every dpkg release lists stack clash protection among its features yet.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fstack-clash-protection VUZ460_HAS_STACK_CLASH_PROTECTION)
if(VUZ460_HAS_STACK_CLASH_PROTECTION)
  add_compile_options(-fstack-clash-protection)
endif()

# PIE also where the compiler does not make it by default.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Two builds of one commit in different folders give the same programs.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
