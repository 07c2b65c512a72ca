// The frame editor's sample: which side of the frame a click at a point of
// a W x H sample asks to switch. The corners belong to no side.
#pragma once

#include <optional>

#include "model/objects/kboFrame.h"

std::optional<TkboFrameType> kboFrameSampleSide(int x, int y, int width, int height);
