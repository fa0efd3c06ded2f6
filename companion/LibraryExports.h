#pragma once
// The library's side of VaskelApi.h: its declarations become exports of libvaskel.so,
// while everything else in the library stays hidden.
#define VASKEL_EXPORT __attribute__((visibility("default")))
#include "VaskelApi.h"
