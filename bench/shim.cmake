# Whole runs of the version-control adaptor: how soon the main program starts (bench/shim_startup.cpp).
add_executable(vexalo_shim_startup ${CMAKE_CURRENT_LIST_DIR}/shim_startup.cpp)
target_compile_definitions(vexalo_shim_startup PRIVATE SHIM_PROGRAM="$<TARGET_FILE:VexaloShim>")
set_target_properties(vexalo_shim_startup PROPERTIES AUTOMOC OFF)
add_dependencies(vexalo_shim_startup VexaloShim)
