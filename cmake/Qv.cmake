# Helpers shared by every module's CMakeLists.txt.
#
# A module is one folder, with sub-folders by family where it grows: its
# *.cpp files (not those under a tests/ folder) form the module's sources,
# and the *.cpp files of its tests/ folders one GoogleTest binary registered
# with CTest. Files are picked up by glob so that adding a source needs no
# edit of a CMakeLists.txt elsewhere.

set(QV_WARNINGS -Wall -Wextra -Wpedantic -Werror)

# Test binaries are compiled without optimisation and with line tables only,
# in every build type: the code under test keeps the build's own flags, and
# the tests, most of the compile work, build in half the time. GoogleTest's
# header, which every test file includes, is precompiled once for all of
# them: the first test binary precompiles it, the others, compiled with the
# same options, use its precompiled header.
set(QV_TEST_OPTIONS -O0 -g1)
function(qv_test_target name)
  target_compile_options(${name} PRIVATE ${QV_WARNINGS} ${QV_TEST_OPTIONS})
  get_property(host GLOBAL PROPERTY QV_TEST_PCH_HOST)
  if(host)
    target_precompile_headers(${name} REUSE_FROM ${host})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY QV_TEST_PCH_HOST ${name})
  endif()
endfunction()

# The *.cpp files below `dir`, split by whether they lie in a tests/ folder
# (judged on the path below `dir`, so the checkout's own path never counts).
# A layer's testing/ folder holds its test support, which is neither.
function(qv_glob_split dir sources tests)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*.cpp")
  set(s "")
  set(t "")
  foreach(f ${all})
    if(f MATCHES "(^|/)tests/[^/]*$")
      list(APPEND t "${dir}/${f}")
    elseif(NOT f MATCHES "(^|/)(tests|testing)/")
      list(APPEND s "${dir}/${f}")
    endif()
  endforeach()
  set(${sources} ${s} PARENT_SCOPE)
  set(${tests} ${t} PARENT_SCOPE)
endfunction()

function(qv_sources out dir)
  qv_glob_split("${dir}" srcs unused)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# qv_layer(name DEPS a b ... PRIVATE_LIBS x y ... [TESTING_LIBS ...])
# A stand-in layer: one shared library named qv<name>, so that the state a
# layer keeps (windows, registry handles) exists once per process even when
# both the control library and a program link it. It is installed with the
# programs. The sources of the layer's testing/ folder (servers, fixtures,
# drivers that tests and measurements use) form the static library
# qv<name>_testing instead, which only tests and measurements link.
function(qv_layer name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_LIBS;PRIVATE_INCLUDES;TESTING_LIBS" ${ARGN})
  qv_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB A_TESTING CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.cpp)
  add_library(qv${name} SHARED ${srcs})
  target_include_directories(qv${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_include_directories(qv${name} PRIVATE ${A_PRIVATE_INCLUDES})
  target_compile_options(qv${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(qv${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_LIBS})
  install(TARGETS qv${name} LIBRARY DESTINATION ${QV_INSTALL_LIBDIR})
  if(A_TESTING)
    add_library(qv${name}_testing STATIC ${A_TESTING})
    target_compile_options(qv${name}_testing PRIVATE ${QV_WARNINGS})
    target_link_libraries(qv${name}_testing PUBLIC qv${name} PRIVATE ${A_TESTING_LIBS})
  endif()
endfunction()

# The targets that `targets` link, directly or through others, themselves
# included.
function(qv_link_closure out)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo target)
    if(NOT TARGET ${target} OR target IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(linked ${target} ${property})
      if(linked)
        # A static library's private links read $<LINK_ONLY:name>.
        list(TRANSFORM linked REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
        list(APPEND todo ${linked})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# qv_test_support(target libs ...): a test or measurement program that
# links `libs` gets the test support of every layer they use (the
# qv<layer>_testing libraries), and the files the code under test reads at
# run time, beside the program as beside an installed one.
function(qv_test_support target)
  qv_link_closure(linked ${ARGN})
  foreach(lib ${linked})
    if(TARGET ${lib}_testing)
      target_link_libraries(${target} PRIVATE ${lib}_testing)
    endif()
  endforeach()
  add_dependencies(${target} qv_runtime_data)
endfunction()

# Tests that need the master database to themselves: each runs through
# tools/tests/on-test-cluster on a database server that no other test uses
# meanwhile, one of the clusters that tools/test lists for ctest as
# resources of the type "pgcluster" (QVault exists once per server).
set(QV_TEST_CLUSTER_LAUNCHER ${PROJECT_SOURCE_DIR}/tools/tests/on-test-cluster)
function(qv_on_own_test_cluster target)
  # ctest puts this in front of the target's program in every test that
  # runs it.
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${QV_TEST_CLUSTER_LAUNCHER})
endfunction()

# Real-window tests: the *.cpp files of tests/x11/ folders below `dir`
# form one more binary, <name>_x11, that runs on a private X server of its
# own (see platform/win/testing/X11Testing.h). It is registered with CTest as one
# test labelled "x11", so one server serves all its tests. With
# `database` true it runs on a database server of its own.
function(qv_real_window_tests name dir libs database)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*.cpp")
  set(srcs "")
  foreach(f ${all})
    if(f MATCHES "(^|/)tests/x11/[^/]*$")
      list(APPEND srcs "${dir}/${f}")
    endif()
  endforeach()
  if(NOT srcs OR NOT TARGET qvwin_x11main)
    return()
  endif()
  add_executable(${name}_x11 ${srcs} $<TARGET_OBJECTS:qvwin_x11main>)
  qv_test_target(${name}_x11)
  target_include_directories(${name}_x11 PRIVATE ${dir} ${dir}/tests)
  target_link_libraries(${name}_x11 PRIVATE ${libs} qvwin GTest::gtest GTest::gmock)
  qv_test_support(${name}_x11 ${libs} qvwin)
  target_compile_definitions(${name}_x11 PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name}_x11 COMMAND ${name}_x11)
  # A binary of real-window tests runs for minutes, mostly waiting for its
  # X server and window manager: a high cost makes a parallel ctest start
  # them first (before any run has measured them), so that the short unit
  # tests fill the processors beside them instead of leaving a long tail.
  set_tests_properties(${name}_x11 PROPERTIES LABELS x11 COST 1000 ENVIRONMENT "QV_BUILD_DIR=${PROJECT_BINARY_DIR}")
  # The tests of a suite named Resolution hold at every resolution: they
  # run once more on a server of 192 dots per inch.
  add_test(NAME ${name}_x11_192dpi COMMAND ${name}_x11 --gtest_filter=Resolution.*)
  set_tests_properties(${name}_x11_192dpi PROPERTIES LABELS x11 COST 500 ENVIRONMENT
                       "QV_BUILD_DIR=${PROJECT_BINARY_DIR};QV_TEST_DPI=192")
  # One binary of real-window tests at a time: each plays a user against
  # its own X server and window manager, and several of them side by side
  # on the same processors left a window manager behind the keys and
  # clicks played to it.
  set_tests_properties(${name}_x11 ${name}_x11_192dpi PROPERTIES RESOURCE_LOCK real_display)
  if(database)
    qv_on_own_test_cluster(${name}_x11)
    set_tests_properties(${name}_x11 ${name}_x11_192dpi PROPERTIES RESOURCE_GROUPS pgcluster:1)
  endif()
endfunction()

# A unit test binary is registered with CTest in shards of about this many
# tests, each shard one CTest test that runs its part of the binary's tests
# in one process (GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX): a
# process for every test would spend more time starting (loading the
# libraries, setting up the sanitizers) than most tests take, while shards
# still let ctest run a binary's tests side by side. A shard passes when
# each of its tests passed or was skipped (a skipped test says why in the
# shard's output).
set(QV_TESTS_PER_SHARD 16)

# The number of tests that the sources `srcs` define.
function(qv_count_tests out)
  set(count 0)
  foreach(src ${ARGN})
    file(STRINGS ${src} tests REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    list(LENGTH tests n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# qv_tests(name LIBS a b ... [DIR dir] [MASTER_DATABASE] [LABELS l])
# One GoogleTest binary from DIR/tests/*.cpp (DIR defaults to the current
# source folder), registered with CTest in shards <name>_<i>of<n>.
# MASTER_DATABASE: each shard (and the real-window binary) needs the master
# database to itself.
function(qv_tests name)
  cmake_parse_arguments(A "MASTER_DATABASE" "DIR" "LIBS;LABELS" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  qv_glob_split("${A_DIR}" unused srcs)
  qv_real_window_tests(${name} "${A_DIR}" "${A_LIBS}" ${A_MASTER_DATABASE})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # Unit tests never open windows on a display, whatever DISPLAY says.
  if(TARGET qvwin_headless)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:qvwin_headless>)
    target_link_libraries(${name} PRIVATE qvwin)
  endif()
  qv_test_target(${name})
  target_include_directories(${name} PRIVATE ${A_DIR} ${A_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  qv_test_support(${name} ${A_LIBS} qvwin)
  # Where the tests find the repository's files and write what they render.
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(props "")
  if(A_MASTER_DATABASE)
    qv_on_own_test_cluster(${name})
    list(APPEND props RESOURCE_GROUPS pgcluster:1)
  endif()
  if(A_LABELS)
    list(APPEND props LABELS ${A_LABELS})
  endif()
  qv_count_tests(count ${srcs})
  math(EXPR shards "(${count} + ${QV_TESTS_PER_SHARD} - 1) / ${QV_TESTS_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(shard ${name}_${number}of${shards})
    add_test(NAME ${shard} COMMAND ${name})
    set_tests_properties(${shard} PROPERTIES ${props} ENVIRONMENT
                         "QV_BUILD_DIR=${PROJECT_BINARY_DIR};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
