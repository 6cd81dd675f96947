#pragma once
#include "platform/core/world.h"
