// Structure-aware mutation for the engine_script target. Its input is a
// stream of choices, whose meaning hangs on their place: a byte inserted or
// removed by libFuzzer's own mutations shifts every choice after it, and a
// script that does one harmful thing in the right handler is rarely met by
// chance. Here a whole statement of an input (its span of choices) is put
// in place of another, from a pool of the statements of the inputs run
// before, so that what one input does in one event another does in another
// while the rest of both keeps its meaning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "fuzz/kboFuzzEngineCase.h"

namespace kbofuzz {

// Notes the input just run: itself, to know it again when libFuzzer
// mutates it next (it runs every step of a chain of mutations), and a sample
// of its statements into the pool.
void NoteStatements(const uint8_t* data, size_t size, const std::vector<TSpan>& statements);

// Puts a statement of the pool in place of one of Data's when Data is the
// input noted last; returns the new size, or 0 when there is nothing to
// splice.
size_t SpliceStatement(uint8_t* data, size_t size, size_t maxSize, std::minstd_rand& random);

}  // namespace kbofuzz
