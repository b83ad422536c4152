# The readers in a process whose zlib cannot be loaded (the library name points nowhere).
vexalo_add_test(NAME tst_zlibmissing
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zlibmissing_test.cpp
  LIBS vexalo_core
  ENV VX_ZLIB_LIBRARY=libvexalo-no-such-zlib.so.1)
