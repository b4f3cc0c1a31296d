# Running the Windows build's tests under Wine: every test executable goes through wine
# (CMAKE_CROSSCOMPILING_EMULATOR), in one prefix in the build folder, which a fixture makes
# and keeps running (wineserver -p) before the first test, and stops after the last.
find_program(WINE_PROGRAM wine REQUIRED)
set(CORREO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# A small disk (where it can be mounted) as the prefix's drive S:, for the full-disk tests.
set(small_disk ${CMAKE_BINARY_DIR}/wine-small-disk)
set(CORREO_SMALL_DISK "S:/")

# The DLLs the tests load, from where the build found them: the cross Qt's and the compiler's
# runtime (libstdc++, libgcc, winpthread).
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin ${qt_core_dll} DIRECTORY)
set(dll_folders ${qt_bin})
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "The compiler's ${dll} was not found (${found}).")
  endif()
  get_filename_component(folder ${found} DIRECTORY)
  list(APPEND dll_folders ${folder})
endforeach()
list(REMOVE_DUPLICATES dll_folders)
string(REPLACE ";" ":" dll_folders "${dll_folders}")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh ${CORREO_WINE_PREFIX} "${dll_folders}")

add_test(NAME wine_prefix_start
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh start ${CORREO_WINE_PREFIX}
                 ${CMAKE_BINARY_DIR}/app/fonts ${small_disk})
add_test(NAME wine_prefix_stop
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh stop ${CORREO_WINE_PREFIX} ${small_disk})
set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine)
