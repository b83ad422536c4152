# The main window's start-up to its first paint, beside an empty QMainWindow (bench/window_startup.cpp).
add_executable(vexalo_window_baseline ${CMAKE_CURRENT_LIST_DIR}/window_baseline.cpp)
target_link_libraries(vexalo_window_baseline PRIVATE Qt5::Widgets)
add_executable(vexalo_window_startup ${CMAKE_CURRENT_LIST_DIR}/window_startup.cpp)
target_link_libraries(vexalo_window_startup PRIVATE Qt5::Core)
target_compile_definitions(vexalo_window_startup PRIVATE VEXALO_PROGRAM="$<TARGET_FILE:vexalo>"
                           BASELINE_PROGRAM="$<TARGET_FILE:vexalo_window_baseline>")
add_dependencies(vexalo_window_startup vexalo vexalo_window_baseline)
