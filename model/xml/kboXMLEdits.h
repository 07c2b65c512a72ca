// How often a child list of any XML item changed otherwise than by an
// append: a reader that walked a list and saw this count unchanged since
// may go on from where it stopped instead of walking it again.
#pragma once

#include <cstdint>

uint64_t kboXMLChildEdits();
