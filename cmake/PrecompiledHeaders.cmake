# Precompiled standard headers (and the test framework and fixture header for the suites), for the
# sanitizer builds, which are clang's: each of their sources then parses only its own headers. The
# Release build keeps plain sources, so a missing include still shows there (and gcc would report
# warnings of the standard library's own code from a precompiled header).
set(CHESS_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string>
  <string_view> <thread> <utility> <vector>)
# A target with fewer sources would spend more on its header than it saves.
set(CHESS_PCH_MIN_SOURCES 3)

function(chess_precompile_headers_in dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count LESS CHESS_PCH_MIN_SOURCES)
      continue()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    set(headers ${CHESS_PCH_HEADERS})
    if("GTest::gtest" IN_LIST libraries)
      list(APPEND headers <gtest/gtest.h>)
    endif()
    # A test suite's own fixture header (chess_add_test_suite's PRECOMPILE).
    get_target_property(fixtures ${target} CHESS_PRECOMPILE)
    if(fixtures)
      list(APPEND headers ${fixtures})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    chess_precompile_headers_in("${subdir}")
  endforeach()
endfunction()
