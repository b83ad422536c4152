# cmake -DCHECKER=check_layout.cmake -DWORK=dir -P check_layout_selftest.cmake
# Runs the layout check on small trees: one that keeps the rule, and one for each way to break it.
cmake_minimum_required(VERSION 3.16)
set(rule "${WORK}/rooms.cmake")
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${rule}" [=[
set(VEXALO_ROOMS "core;platform;ui_text;ui_folder;ui_sync;ui_shell;duplicates;duplicates_widgets")
set(VEXALO_ROOM_LINKS_core "")
set(VEXALO_ROOM_LINKS_platform "core")
set(VEXALO_ROOM_LINKS_ui_text "core;platform")
set(VEXALO_ROOM_LINKS_ui_folder "core;ui_text")
set(VEXALO_ROOM_LINKS_ui_sync "ui_folder")
set(VEXALO_ROOM_LINKS_ui_shell "ui_sync")
set(VEXALO_ROOM_LINKS_duplicates "core")
set(VEXALO_ROOM_LINKS_duplicates_widgets "duplicates")
set(VEXALO_ROOM_DIR_core "core")
set(VEXALO_ROOM_DIR_platform "platform")
set(VEXALO_ROOM_DIR_ui_text "ui/text")
set(VEXALO_ROOM_DIR_ui_folder "ui/folder")
set(VEXALO_ROOM_DIR_ui_sync "ui/sync")
set(VEXALO_ROOM_DIR_ui_shell "ui/shell")
set(VEXALO_ROOM_DIR_duplicates "duplicates")
set(VEXALO_ROOM_DIR_duplicates_widgets "duplicates/widgets")
]=])

# A tree that keeps the rule; each case then adds one file (path|content) to a copy of it.
function(make_tree root)
  file(WRITE "${root}/core/CMakeLists.txt" "vexalo_room(ROOM core SOURCES diff/a.h diff/a.cpp)\n")
  file(WRITE "${root}/core/diff/a.h" "#pragma once\n#include <QString>\n")
  file(WRITE "${root}/core/diff/a.cpp" "#include \"core/diff/a.h\"\n#include \"a.moc\"\n")
  file(WRITE "${root}/ui/text/CMakeLists.txt" "vexalo_room(ROOM ui_text SOURCES page.h page.cpp)\n")
  file(WRITE "${root}/ui/text/page.h" "#include \"platform/p.h\"\n")
  file(WRITE "${root}/ui/text/page.cpp" "#include \"ui/text/page.h\"\n#include \"core/diff/a.h\"\n")
  file(WRITE "${root}/platform/CMakeLists.txt" "vexalo_room(ROOM platform SOURCES p.h)\n")
  file(WRITE "${root}/platform/p.h" "#include \"core/diff/a.h\"\n")
  # ui/sync reaches ui/text through ui/folder.
  file(WRITE "${root}/ui/sync/CMakeLists.txt" "vexalo_room(ROOM ui_sync SOURCES s.cpp)\n")
  file(WRITE "${root}/ui/sync/s.cpp" "#include \"ui/text/page.h\"\n")
  file(WRITE "${root}/duplicates/CMakeLists.txt" "vexalo_room(ROOM duplicates SOURCES d.h)\n")
  file(WRITE "${root}/duplicates/d.h" "#include \"core/diff/a.h\"\n")
  file(WRITE "${root}/duplicates/widgets/CMakeLists.txt" "vexalo_room(ROOM duplicates_widgets SOURCES w.h)\n")
  file(WRITE "${root}/duplicates/widgets/w.h" "#include \"duplicates/d.h\"\n")
  file(WRITE "${root}/tests/core/CMakeLists.txt" "vexalo_add_test_folder()\n")
  file(WRITE "${root}/tests/core/tst_a.cpp" "#include \"ui/shell/anything.h\"\n")
endfunction()

function(run_check root expect_ok expect_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DRULE=${rule} -DSOURCE_DIR=${root} -P ${CHECKER}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${root}: expected to pass, got:\n${err}")
  endif()
  if(NOT expect_ok)
    if(rc EQUAL 0)
      message(FATAL_ERROR "${root}: expected a fault \"${expect_text}\", the check passed")
    endif()
    string(FIND "${err}" "${expect_text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${root}: expected \"${expect_text}\", got:\n${err}")
    endif()
  endif()
endfunction()

make_tree("${WORK}/clean")
run_check("${WORK}/clean" TRUE "")

set(cases
  "core_up|core/diff/b.cpp|#include \"ui/text/page.h\"|room core may not include \"ui/text/page.h\""
  "core_platform|core/diff/b.cpp|#include \"platform/p.h\"|room core may not include \"platform/p.h\""
  "to_shell|ui/text/b.cpp|#include \"ui/shell/mainwindow.h\"|room ui_text may not include"
  "sideways|ui/text/b.cpp|#include \"ui/sync/s.h\"|room ui_text may not include \"ui/sync/s.h\""
  "widgets_up|duplicates/d2.h|#include \"duplicates/widgets/w.h\"|room duplicates may not include"
  "bare|ui/text/b.cpp|#include \"page.h\"|\"page.h\" is not written from the project root"
  "nowhere|ui/text/b.cpp|#include \"elsewhere/x.h\"|\"elsewhere/x.h\" is in no room"
  "unlisted|core/diff/c.cpp|#include \"core/diff/a.h\"|core/diff/c.cpp: not in the source list of room core"
  "no_lists|tests/ui/tst_b.cpp|int main() {}|tests/ui: test programs but no CMakeLists.txt")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 content)
  list(GET parts 3 expect)
  make_tree("${WORK}/${name}")
  file(WRITE "${WORK}/${name}/${file}" "${content}\n")
  # A file that only breaks the include rule is listed, so that it breaks nothing else.
  if(NOT name STREQUAL "unlisted" AND NOT name STREQUAL "no_lists")
    get_filename_component(folder "${WORK}/${name}/${file}" DIRECTORY)
    get_filename_component(fname "${file}" NAME)
    file(APPEND "${folder}/CMakeLists.txt" "# ${fname}\n")
  endif()
  run_check("${WORK}/${name}" FALSE "${expect}")
endforeach()
message(STATUS "layout check: all cases behave")
