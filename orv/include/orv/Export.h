#pragma once

// Marks the classes and functions that liborv.so exports; everything else stays hidden.
#if defined(ORV_BUILDING_LIBRARY)
#define ORV_API __attribute__((visibility("default")))
#else
#define ORV_API
#endif
