# Adds every immediate subfolder of the current source folder that has a CMakeLists.txt,
# so that new areas join the build without editing a shared list.
function(orvik_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A GoogleTest program registered with CTest. Each test runs headless on a 1280x1024 screen
# with its own program folder and registry folder (set up by tests/support).
function(orvik_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} orvik_test_support GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ORVIK_BUILD_PROGRAM_DIR=${ORVIK_PROGRAM_DIR}"
    TIMEOUT 600)
endfunction()

# Gives a deliverable its version block: a small generated source placed in the ELF
# section ".orvik_version" that win::VersionInfo reads back from the file.
# VERSION gives a deliverable its own four-part version (default: the project's).
function(orvik_version_block target system_name product)
  cmake_parse_arguments(VB "" "VERSION" "" ${ARGN})
  set(ORVIK_VB_SYSTEM_NAME ${system_name})
  set(ORVIK_VB_PRODUCT ${product})
  if(VB_VERSION)
    set(ORVIK_VB_VERSION "${VB_VERSION}")
  else()
    set(ORVIK_VB_VERSION "${PROJECT_VERSION}.0")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_block.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionBlock.cpp.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()
