# Path normalisation and ReplaceAll of libkeltrix, timed beside Python (bench/keltrix_peers.py); SHA-256 and
# RemoveTree beside sha256sum and rm -rf (bench/keltrix_system_peers.py). The portable digest and the file layer
# are internal to the library, so the benchmark builds them from their sources.
add_executable(keltrix_bench ${CMAKE_CURRENT_LIST_DIR}/keltrix_bench.cpp
  ${PROJECT_SOURCE_DIR}/keltrix/sha256.cpp ${PROJECT_SOURCE_DIR}/keltrix/sha256_x86.cpp
  ${PROJECT_SOURCE_DIR}/keltrix/sys/filedata_posix.cpp ${PROJECT_SOURCE_DIR}/keltrix/sys/windowspath_posix.cpp
  ${PROJECT_SOURCE_DIR}/keltrix/unicodetext.cpp)
target_link_libraries(keltrix_bench PRIVATE keltrix)
set_target_properties(keltrix_bench PROPERTIES AUTOMOC OFF)
