#pragma once
// The overlay base moved to screens/overlay.h; this name stays for code written against it.
#include "screens/overlay.h"
