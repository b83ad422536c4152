# Scroll repaint of the text panes with their gutters and mini map (offscreen Qt).
add_executable(vexalo_bench_textpanes ${CMAKE_CURRENT_LIST_DIR}/textpanes_bench.cpp)
target_link_libraries(vexalo_bench_textpanes PRIVATE vexalo_ui_text benchmark::benchmark)
