# qv_library(<name> [LIBS <targets>...] [EXCLUDE <subfolders>...])
# A subsystem library made of every .cpp/.h of the calling folder (subfolders included, save
# those named by EXCLUDE, which build libraries of their own).
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  add_library(${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/vuoto.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# qv_test(<name> [WIDGETS] [LIBS <targets>...])
# One test executable made of every .cpp of the calling folder, registered with CTest.
# WIDGETS gives the suite a QApplication (offscreen) instead of a QCoreApplication.
function(qv_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/common/principale.cpp
                 ${CMAKE_SOURCE_DIR}/tests/common/supporto.h ${CMAKE_SOURCE_DIR}/tests/common/supporto.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_WIDGETS)
    target_compile_definitions(${name} PRIVATE QV_TEST_WIDGETS)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  target_compile_definitions(${name} PRIVATE QV_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
                             QV_BIN="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
