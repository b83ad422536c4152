# Compares the names libkeltrix.so exports from its own namespaces and the global one with the list in EXPECTED, and checks that it
# needs no library beyond the C and C++ runtimes.
# cmake -DLIBRARY=path/libkeltrix.so -DEXPECTED=exports.txt -P check_exports.cmake
execute_process(COMMAND nm -D -C --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

set(string "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >")
set(wstring "std::__cxx11::basic_string<wchar_t, std::char_traits<wchar_t>, std::allocator<wchar_t> >")
string(REPLACE "${string}" "std::string" symbols "${symbols}")
string(REPLACE "${wstring}" "std::wstring" symbols "${symbols}")
string(REPLACE "std::vector<std::string, std::allocator<std::string > >" "std::vector<std::string>" symbols "${symbols}")
string(REPLACE "std::vector<std::wstring, std::allocator<std::wstring > >" "std::vector<std::wstring>" symbols "${symbols}")
string(REPLACE "std::vector<UtPath::Substring, std::allocator<UtPath::Substring> >" "std::vector<UtPath::Substring>" symbols "${symbols}")
string(REPLACE "[abi:cxx11]" "" symbols "${symbols}")
string(REPLACE "\n" ";" lines "${symbols}")

set(found "")
foreach(line ${lines})
  # "<address> <type> <name>"
  string(REGEX REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "" name "${line}")
  # Our names have no blank before the parameters; instantiated standard templates show a result type first.
  # Functions exported under their plain (unmangled) names show no parameters at all.
  if(name MATCHES "^(UtPath|UtStringUtil|keltrix|base)::[^ (]*\\(" OR name MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\(|$)")
    list(APPEND found "${name}")
  endif()
endforeach()
list(REMOVE_DUPLICATES found)
list(SORT found)

file(STRINGS ${EXPECTED} expected)
list(FILTER expected EXCLUDE REGEX "^#")
list(SORT expected)

set(missing ${expected})
list(REMOVE_ITEM missing ${found})
set(extra ${found})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
  string(REPLACE ";" "\n  " missing "${missing}")
  string(REPLACE ";" "\n  " extra "${extra}")
  message(FATAL_ERROR "exported names differ\nmissing:\n  ${missing}\nnot expected:\n  ${extra}")
endif()
list(LENGTH found count)

execute_process(COMMAND readelf -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(entry ${needed})
  # The dynamic loader is part of the C runtime (it serves thread-local data); the sanitizer runtimes of an
  # instrumented build are the only others allowed.
  if(NOT entry MATCHES "\\[(libstdc\\+\\+|libgcc_s|libc|libm|libpthread|libasan|libubsan|ld-linux[-a-z0-9_]*)\\.so")
    message(FATAL_ERROR "unexpected dependency: ${entry}")
  endif()
endforeach()
message(STATUS "${count} exported names as listed; dependencies: ${needed}")
