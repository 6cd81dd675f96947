#pragma once
#include <vector>

#include "platform/core/object.h"
