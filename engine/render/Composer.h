// Moved to engine/; this forwarder goes once every include points there.
#pragma once
#include "engine/Composer.h"
