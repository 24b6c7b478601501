# One static library per folder under src/. Sources are globbed so that adding a file needs no
# edit here; a folder without sources yet becomes an interface library so its users still link.
# Files under <folder>/ui/ use Qt and go into a separate <name>_ui library, so the computing
# library stays free of Qt and testable without a screen. RECURSE takes the sources of the
# folder's sub-folders too (all but ui/).
function(trilk_library name dir)
  cmake_parse_arguments(T "RECURSE" "" "DEPS;UI_DEPS" ${ARGN})
  if(T_RECURSE)
    # Sub-folders join the library; every ui/ part stays with the Qt library.
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src/${dir}
         ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(FILTER srcs EXCLUDE REGEX "(^|/)ui/")
    list(TRANSFORM srcs PREPEND ${PROJECT_SOURCE_DIR}/src/${dir}/)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(T_DEPS)
      target_link_libraries(${name} PUBLIC ${T_DEPS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    if(T_DEPS)
      target_link_libraries(${name} INTERFACE ${T_DEPS})
    endif()
  endif()
  if(T_RECURSE)
    file(GLOB_RECURSE uisrcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(FILTER uisrcs INCLUDE REGEX "/ui/")
  else()
    file(GLOB uisrcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/ui/*.cpp)
  endif()
  if(uisrcs)
    add_library(${name}_ui STATIC ${uisrcs})
    set_target_properties(${name}_ui PROPERTIES AUTOMOC ON)
    target_include_directories(${name}_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name}_ui PUBLIC ${name} trilk_platform_qt Qt6::Widgets Qt6::PrintSupport ${T_UI_DEPS})
  else()
    add_library(${name}_ui INTERFACE)
    target_link_libraries(${name}_ui INTERFACE ${name})
  endif()
endfunction()

# One GoogleTest executable per folder under tests/, registered with CTest. Qt tests run on the
# offscreen platform so no display is needed. RECURSE takes the tests of the folder's
# sub-folders too. Each test runs under the watchdog of the tests' own main (tests/support):
# LIMIT is the seconds one test of the program may take (300 unless given), compiled into the
# program so that it holds wherever the program runs, under CTest or straight from a script.
# CTest's own TIMEOUT on the whole program is only the backstop behind it.
function(trilk_tests name dir)
  cmake_parse_arguments(T "RECURSE" "LIMIT" "" ${ARGN})
  if(T_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  endif()
  if(NOT srcs)
    return()
  endif()
  if(NOT T_LIMIT)
    set(T_LIMIT 300)
  endif()
  set(limitsrc ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_limit.cpp)
  file(CONFIGURE OUTPUT ${limitsrc} CONTENT
    "// Made by trilk_tests: the seconds one test of test_${name} may take.\nnamespace testsupport {\nextern const double testlimitseconds;\nconst double testlimitseconds = ${T_LIMIT};\n}\n")
  add_executable(test_${name} ${srcs} ${limitsrc})
  target_link_libraries(test_${name} PRIVATE ${T_UNPARSED_ARGUMENTS} trilk_testsupport GTest::gtest GTest::gmock)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TRILK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 3000)
endfunction()
