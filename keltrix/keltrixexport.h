#pragma once

// Everything of libkeltrix is hidden unless marked with KELTRIX_API.
#if defined(_WIN32)
#  if defined(KELTRIX_BUILDING)
#    define KELTRIX_API __declspec(dllexport)
#  else
#    define KELTRIX_API __declspec(dllimport)
#  endif
#else
#  define KELTRIX_API __attribute__((visibility("default")))
#endif

// A member of an exported class that only the library itself calls.
#if defined(_WIN32)
#  define KELTRIX_INTERNAL
#else
#  define KELTRIX_INTERNAL __attribute__((visibility("hidden")))
#endif
