#pragma once

#include "benchmark/image.h"

// Decodes the embedded photograph (g_jpegData, copied first) into `output`.
void decodePhotograph(Image* output);
