# cmake -DCASO=<pulito|espressione|chiamata> -DSORGENTI=<sources> -DCARTELLA=<build folder>
#       -DGENERATORE=<generator> -P prova_controllo.cmake
# Configures the small project of tests/cmake/progetto with the fault of CASO, then builds its
# program alone, and fails unless the guard stops where it should (and only there).
file(REMOVE_RECURSE ${CARTELLA})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SORGENTI}/tests/cmake/progetto -B ${CARTELLA} -G ${GENERATORE}
                        -DQV_SORGENTI=${SORGENTI} -DCASO=${CASO}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(CASO STREQUAL "espressione")
  if(rc EQUAL 0 OR NOT err MATCHES "qv_parte_logica reaches Qt6::Widgets")
    message(FATAL_ERROR "The configuration did not stop on Qt Widgets in a generator expression:\n${out}\n${err}")
  endif()
  return()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The configuration failed:\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${CARTELLA} --target programma
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(CASO STREQUAL "pulito")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The project without faults did not build:\n${out}\n${err}")
  endif()
elseif(rc EQUAL 0 OR NOT "${out}${err}" MATCHES "qv_controllo_qv_parte_logica" OR NOT "${out}${err}" MATCHES "Forma")
  message(FATAL_ERROR "Building the program alone did not stop on logic code calling a form:\n${out}\n${err}")
endif()
