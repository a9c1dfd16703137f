#pragma once
// Forwards to the headers that now own the app-wide values.
#include "core/build_settings.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "kit/media.h"
#include "screens/select_level.h"
