#pragma once

#include "platform/left/left.h"
