# Each library and test program compiles its files in batches (unity builds): the headers every
# file includes are read once a batch instead of once a file, which is most of a clean build's
# time. So every file of a folder must be able to share a batch with the others: its file-local
# names (a screen's tables, a registration flag) are its own, not kFields or registered.
# WB_UNITY_BATCH bounds the batch, and so the work one changed file costs.
set(WB_UNITY_BATCH 8 CACHE STRING "Source files compiled together in one unity batch (0: no unity builds)")
function(wb_batched target)
  if(WB_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WB_UNITY_BATCH})
  endif()
endfunction()

# The standard headers most files include, parsed once into a precompiled header that every
# library shares (and one more, with GoogleTest's, for the test programs): the first target of
# each kind makes it, the rest reuse it, as all are built with the same flags. Off under ccache,
# which compiles a file that uses a precompiled header without caching it, and in GCC builds
# that stop on warnings: GCC 12 reports its false positives inside the standard headers at -O3
# (-Warray-bounds, -Wstringop-overflow on std::string's inlined copies) when the headers come
# precompiled, and keeps them quiet otherwise; which ones appear changes with what is inlined.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" OR (WB_WERROR AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
  set(wb_pch_default OFF)
else()
  set(wb_pch_default ON)
endif()
option(WB_PCH "Precompile the standard headers most files include" ${wb_pch_default})
set(WB_STD_HEADERS <algorithm> <array> <cerrno> <cstdint> <cstdio> <cstring> <functional>
    <memory> <optional> <span> <string> <string_view> <vector>)
function(wb_shared_headers target kind)
  if(NOT WB_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY wb_pch_owner_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    set(headers ${WB_STD_HEADERS})
    if(kind STREQUAL "test")
      list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY wb_pch_owner_${kind} ${target})
  endif()
endfunction()

# One library per source folder; the folder's *.cpp files are its sources.
function(wb_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    wb_batched(${name})
    wb_shared_headers(${name} library)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest program per test folder, registered with CTest.
function(wb_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  wb_batched(${name})
  wb_shared_headers(${name} test)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  # Tests find the files the build makes (DEFAULTS.DAT, help files) through WB_BINARY_DIR.
  if(TARGET wb_defaults_dat)
    add_dependencies(${name} wb_defaults_dat)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "WB_BINARY_DIR=${CMAKE_BINARY_DIR};WB_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt of its own.
function(wb_add_pieces)
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Files the programs find beside their data (help texts, report definitions): each SOURCE=NAME
# pair copies a source of the current folder to NAME in share/wingbook of the build tree, where
# the programs also look, and installs it there.
function(wb_data_files target)
  set(out_dir ${CMAKE_BINARY_DIR}/share/wingbook)
  set(outputs)
  foreach(pair ${ARGN})
    string(REPLACE "=" ";" parts ${pair})
    list(GET parts 0 source)
    list(GET parts 1 name)
    add_custom_command(
      OUTPUT ${out_dir}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${out_dir}/${name}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source}
      COMMENT "Data file ${name}")
    list(APPEND outputs ${out_dir}/${name})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  install(FILES ${outputs} DESTINATION share/wingbook)
endfunction()
