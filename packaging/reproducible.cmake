# Read by cpack before it packs: the time stamps inside the package are the last commit's, so
# that two packages of one commit are the same byte for byte. SOURCE_DATE_EPOCH from the
# environment wins; outside a git checkout the release date stands in.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
execute_process(COMMAND git -C "${CPACK_VUZ460_SOURCE_DIR}" log -1 --format=%ct
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
  execute_process(COMMAND date -u -d "${CPACK_VUZ460_RELEASE_DATE}" +%s
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
