# Sources of the calling folder (subfolders included, except those with a CMakeLists.txt of
# their own, which build their own libraries).
function(qv_sorgenti_cartella out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE proprie CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(c ${proprie})
    get_filename_component(d ${c} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${d}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The precompiled headers the libraries and tests share: qv_pch_core (Qt Core and the standard
# library), qv_pch_widgets (that plus Qt Widgets), qv_pch_test and qv_pch_test_widgets (the same
# plus GoogleTest, without debugging information).
function(qv_intestazioni_precompilate)
  if(NOT QV_PCH)
    return()
  endif()
  # Few headers, the ones nearly every file reads: a larger precompiled header costs more to
  # load than it saves.
  set(core <functional> <memory> <QDateTime> <QDir> <QFile> <QHash> <QList> <QMap> <QString>
      <QStringList> <QVariant>)
  set(widgets <QDialog> <QWidget>)
  set(CMAKE_AUTOMOC OFF)
  add_library(qv_pch_core STATIC ${CMAKE_SOURCE_DIR}/cmake/vuoto.cpp)
  target_link_libraries(qv_pch_core PUBLIC Qt6::Core)
  target_precompile_headers(qv_pch_core PRIVATE ${core})
  add_library(qv_pch_widgets STATIC ${CMAKE_SOURCE_DIR}/cmake/vuoto.cpp)
  target_link_libraries(qv_pch_widgets PUBLIC Qt6::Widgets Qt6::PrintSupport)
  target_precompile_headers(qv_pch_widgets PRIVATE ${core} ${widgets})
  if(QV_BUILD_TESTS)
    add_library(qv_pch_test STATIC ${CMAKE_SOURCE_DIR}/cmake/vuoto.cpp)
    target_link_libraries(qv_pch_test PUBLIC Qt6::Core GTest::gtest GTest::gmock)
    target_precompile_headers(qv_pch_test PRIVATE ${core} <gtest/gtest.h> <gmock/gmock.h>)
    add_library(qv_pch_test_widgets STATIC ${CMAKE_SOURCE_DIR}/cmake/vuoto.cpp)
    target_link_libraries(qv_pch_test_widgets PUBLIC Qt6::Widgets Qt6::PrintSupport GTest::gtest GTest::gmock)
    target_precompile_headers(qv_pch_test_widgets PRIVATE ${core} ${widgets} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endfunction()

# The target compiles with the precompiled header of pch (when QV_PCH is on).
function(qv_pch_riusa target pch)
  if(QV_PCH)
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

# A static library of the given sources, includes written from src/.
function(qv_crea_libreria name)
  cmake_parse_arguments(ARG "" "PCH" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vuoto.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  qv_pch_riusa(${name} ${ARG_PCH})
endfunction()

# qv_library(<name> [LIBS <targets>...] [PCH <precompiled header target>])
# A subsystem library made of every .cpp/.h of the calling folder.
function(qv_library name)
  cmake_parse_arguments(ARG "" "PCH" "LIBS" ${ARGN})
  if(NOT ARG_PCH)
    set(ARG_PCH qv_pch_widgets)
  endif()
  qv_sorgenti_cartella(sources)
  qv_crea_libreria(${name} SOURCES ${sources} LIBS ${ARG_LIBS} PCH ${ARG_PCH})
endfunction()

# qv_sottosistema(<forms library> LOGICA <logic library> [LIBS_LOGICA <targets>...]
#                 [LIBS <targets>...] [FORMS <files>...])
# Splits the sources of the calling folder into a logic library (SQL, computations, file
# formats: Qt Core only, checked by qv_controlla_logica) and a forms library. A file belongs to
# the forms library when its name starts with frm or Registra, ends in Qt (kxGrigliaQt.cpp), or is
# listed after FORMS; every other file is logic.
function(qv_sottosistema name)
  cmake_parse_arguments(ARG "" "LOGICA" "LIBS_LOGICA;LIBS;FORMS" ${ARGN})
  qv_sorgenti_cartella(sources)
  set(forms)
  set(logica)
  foreach(f ${sources})
    get_filename_component(base ${f} NAME_WE)
    get_filename_component(nome ${f} NAME)
    if(base MATCHES "^(frm|Registra)" OR base MATCHES "Qt$" OR nome IN_LIST ARG_FORMS OR base IN_LIST ARG_FORMS)
      list(APPEND forms ${f})
    else()
      list(APPEND logica ${f})
    endif()
  endforeach()
  qv_crea_libreria(${ARG_LOGICA} SOURCES ${logica} LIBS ${ARG_LIBS_LOGICA} Qt6::Core PCH qv_pch_core)
  set_property(GLOBAL APPEND PROPERTY QV_LIBRERIE_LOGICA ${ARG_LOGICA})
  qv_crea_libreria(${name} SOURCES ${forms} LIBS ${ARG_LOGICA} ${ARG_LIBS} Qt6::Widgets PCH qv_pch_widgets)
endfunction()

# A library that is all logic (core, platform): Qt Core only, checked like the others.
function(qv_libreria_logica name)
  qv_library(${name} ${ARGN} PCH qv_pch_core)
  target_link_libraries(${name} PUBLIC Qt6::Core)
  set_property(GLOBAL APPEND PROPERTY QV_LIBRERIE_LOGICA ${name})
endfunction()

# The names a link item can stand for: the item itself, or, inside a generator expression
# ($<BUILD_INTERFACE:Qt6::Widgets>, $<$<CONFIG:Debug>:x>, $<LINK_ONLY:y>), every name it holds:
# whichever way the expression turns out, a library named in it may be linked.
function(qv_nomi_collegamento voce out)
  if(NOT voce MATCHES "\\$<|>")
    set(${out} "${voce}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "::" "@@" x "${voce}")
  string(REPLACE "$<" ";" x "${x}")
  string(REPLACE ">" ";" x "${x}")
  string(REPLACE ":" ";" x "${x}")
  string(REPLACE "," ";" x "${x}")
  string(REPLACE "@@" "::" x "${x}")
  list(REMOVE_ITEM x "")
  set(${out} ${x} PARENT_SCOPE)
endfunction()

# Every library a target links, directly or through others (generator expressions unwrapped).
function(qv_collegate_tutte target out)
  set(visti)
  set(da_vedere ${target})
  while(da_vedere)
    list(POP_FRONT da_vedere t)
    if(NOT TARGET ${t} OR t IN_LIST visti)
      continue()
    endif()
    list(APPEND visti ${t})
    get_target_property(tipo ${t} TYPE)
    set(libs)
    if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
      get_target_property(l ${t} LINK_LIBRARIES)
      if(l)
        list(APPEND libs ${l})
      endif()
    endif()
    get_target_property(l ${t} INTERFACE_LINK_LIBRARIES)
    if(l)
      list(APPEND libs ${l})
    endif()
    foreach(voce ${libs})
      qv_nomi_collegamento("${voce}" nomi)
      foreach(x ${nomi})
        # Qt's own targets are looked up by their versioned names as well.
        if(NOT TARGET ${x} AND TARGET Qt6::${x})
          set(x Qt6::${x})
        endif()
        list(APPEND da_vedere ${x})
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${visti} PARENT_SCOPE)
endfunction()

# Fails the configuration when a logic library reaches Qt Gui, Widgets or PrintSupport, and
# the build when logic code calls code of a forms library: each logic library has a check
# (qv_controllo_<library>) that links every object of it, and every program, test and forms
# library that uses a logic library is built after that library's check, so whichever target
# is built the check of the logic it takes runs first. qv_controllo_logica builds them all.
function(qv_controlla_logica)
  get_property(logiche GLOBAL PROPERTY QV_LIBRERIE_LOGICA)
  add_custom_target(qv_controllo_logica)
  foreach(l ${logiche})
    add_executable(qv_controllo_${l} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/controllo_logica.cpp)
    target_link_options(qv_controllo_${l} PRIVATE -Wl,--whole-archive $<TARGET_FILE:${l}> -Wl,--no-whole-archive)
    target_link_libraries(qv_controllo_${l} PRIVATE ${l})
    set_target_properties(qv_controllo_${l} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/controlli)
    add_dependencies(qv_controllo_logica qv_controllo_${l})
  endforeach()
  foreach(l ${logiche})
    qv_collegate_tutte(${l} tutte)
    foreach(t ${tutte})
      get_target_property(alias ${t} ALIASED_TARGET)
      if(t MATCHES "^Qt6?::(Gui|Widgets|PrintSupport|OpenGL)" OR alias MATCHES "^Qt6?::?(Gui|Widgets|PrintSupport)")
        message(FATAL_ERROR "The logic library ${l} reaches ${t}: logic libraries link Qt Core only.")
      endif()
    endforeach()
  endforeach()
  # The targets are all known only once every folder has been read.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qv_controlli_prima)
endfunction()

# The targets of a folder and of the folders below it.
function(qv_bersagli_cartella cartella out)
  get_property(t DIRECTORY ${cartella} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(sotto DIRECTORY ${cartella} PROPERTY SUBDIRECTORIES)
  foreach(s ${sotto})
    qv_bersagli_cartella(${s} x)
    list(APPEND t ${x})
  endforeach()
  set(${out} ${t} PARENT_SCOPE)
endfunction()

# Every program and forms library waits for the checks of the logic libraries it links.
function(qv_controlli_prima)
  get_property(logiche GLOBAL PROPERTY QV_LIBRERIE_LOGICA)
  qv_bersagli_cartella(${CMAKE_SOURCE_DIR} bersagli)
  foreach(b ${bersagli})
    get_target_property(tipo ${b} TYPE)
    if(b IN_LIST logiche OR b MATCHES "^qv_controllo_" OR NOT tipo MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY)$")
      continue()
    endif()
    qv_collegate_tutte(${b} tutte)
    foreach(l ${tutte})
      if(l IN_LIST logiche)
        add_dependencies(${b} qv_controllo_${l})
      endif()
    endforeach()
  endforeach()
endfunction()

# qv_test(<name> [WIDGETS] [LIBS <targets>...] [ISOLATI <files>...])
# One test executable made of every .cpp of the calling folder, registered with CTest.
# WIDGETS gives the suite a QApplication (offscreen) instead of a QCoreApplication. The test
# sources compile QV_UNITA_TEST at a time in one unit (their time goes into reading the same Qt
# and test headers); ISOLATI names the files whose helpers clash with another file's, compiled
# on their own.
function(qv_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS;ISOLATI" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/common/principale.cpp
                 ${CMAKE_SOURCE_DIR}/tests/common/supporto.h ${CMAKE_SOURCE_DIR}/tests/common/supporto.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(QV_UNITA_TEST GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QV_UNITA_TEST})
    # GCC warns about a class in an included file deriving from one in an anonymous namespace:
    # in a unit every test file is an included file, and each test derives from its fixture.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    foreach(f ${ARG_ISOLATI})
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
  if(ARG_WIDGETS)
    target_compile_definitions(${name} PRIVATE QV_TEST_WIDGETS)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::PrintSupport)
    qv_pch_riusa(${name} qv_pch_test_widgets)
  else()
    qv_pch_riusa(${name} qv_pch_test)
  endif()
  target_compile_definitions(${name} PRIVATE QV_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
                             QV_BIN="${CMAKE_BINARY_DIR}/bin")
  if(QV_TEST_A_GRUPPI)
    # A few processes per suite, each running its share of the cases.
    set(n 6)
    math(EXPR ultimo "${n} - 1")
    foreach(i RANGE ${ultimo})
      add_test(NAME ${name}_${i} COMMAND ${name})
      set_tests_properties(${name}_${i} PROPERTIES ENVIRONMENT
                           "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${n};GTEST_SHARD_INDEX=${i}")
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
