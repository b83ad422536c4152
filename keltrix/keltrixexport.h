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
