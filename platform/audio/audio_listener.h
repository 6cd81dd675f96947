#pragma once
// The listener lives beside the source, in audio_source.h.
#include "platform/audio/audio_source.h"
