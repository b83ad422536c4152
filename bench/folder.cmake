# Whole-process folder mirror, copy and compare for the peer comparison (bench/folder_peers.py).
add_executable(vexalo_folder ${CMAKE_CURRENT_LIST_DIR}/folder_peer.cpp)
target_link_libraries(vexalo_folder PRIVATE vexalo_core)
