# Path normalisation and ReplaceAll of libkeltrix, timed beside Python (bench/keltrix_peers.py).
add_executable(keltrix_bench ${CMAKE_CURRENT_LIST_DIR}/keltrix_bench.cpp)
target_link_libraries(keltrix_bench PRIVATE keltrix)
set_target_properties(keltrix_bench PROPERTIES AUTOMOC OFF)
