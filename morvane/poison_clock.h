#pragma once
// Included last by every source of the fight code (include_Z/) and the rollback library: a fight
// re-simulated by rollback must give the same result from the same inputs, so nothing there may
// read a wall clock or the C library's unseeded generator. Any use of these names after this
// header is a compile error; a clock the code truly needs comes through a seam compiled outside
// these sources (e.g. the rollback library's GGPOHost). The standard headers that declare them
// come first, so their own declarations are not hit.

#include <cstdlib>
#include <ctime>

#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

#pragma GCC poison rand srand clock time gettimeofday
