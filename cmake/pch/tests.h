// Precompiled for the test executables: the engine's set and the test
// framework.
#pragma once

#include "engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
