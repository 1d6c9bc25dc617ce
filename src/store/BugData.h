#pragma once

// The error-list row lives with the model, which fills it too (the XML lesson records).
#include "model/BugData.h"
