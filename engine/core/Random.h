// Moved to engine/base; this forwarder goes once every include points there.
#pragma once
#include "engine/base/Random.h"
