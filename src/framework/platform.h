// The one door to the Windows headers, so that every file sees them in the same configuration.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN

#include <windows.h>

#include <ole2.h>
#include <olectl.h>
