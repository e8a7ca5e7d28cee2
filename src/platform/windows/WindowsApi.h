// <windows.h> for the Windows backends. The platform layer has functions of
// the same names as some of the system's (CreateEvent, LoadLibrary,
// GetDriveType, ...), which <windows.h> turns into macros for its A and W
// variants; those macros are dropped here so that the platform names stay
// what they are. The backends call the A variants by their full names.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateEvent
#undef LoadLibrary
#undef GetDriveType
#undef GetLogicalDriveStrings
#undef MessageBox
#undef CreateWindow
#undef DrawText
#undef GetObject
