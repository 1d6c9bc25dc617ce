#pragma once

// OrvoLink is built with hidden symbols; only what carries this mark is
// visible to the program that loads it.
#if defined(_WIN32)
#if defined(OrvoLink_EXPORTS)
#define ORVOLINK_API __declspec(dllexport)
#else
#define ORVOLINK_API __declspec(dllimport)
#endif
#else
#define ORVOLINK_API __attribute__((visibility("default")))
#endif
