# The start-up baseline beside the program's windowless runs (bench/unifieddiff_peers.py).
add_executable(vexalo_startup_baseline ${CMAKE_CURRENT_LIST_DIR}/startup_baseline.cpp)
target_link_libraries(vexalo_startup_baseline PRIVATE Qt5::Widgets)
