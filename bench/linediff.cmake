# Whole-process line diff for the peer comparison (bench/linediff_peers.py).
add_executable(vexalo_linediff ${CMAKE_CURRENT_LIST_DIR}/linediff_peer.cpp)
target_link_libraries(vexalo_linediff PRIVATE vexalo_core)
