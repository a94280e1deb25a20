// A kernel run over an array in chunks on several threads: the column
// kernels touch only their own elements and share nothing writable, so
// chunks run side by side. Used by the Python module with the interpreter's
// lock released; between two of its chunks the calling thread asks `stop`
// (the module: has Ctrl-C been pressed?), and when it says so no thread
// starts another chunk.
//
//   const Outcome r = InParts(count, 4, [&](std::size_t first, std::size_t n) {
//     return InstantsFromTexts(TextForm::kDate, Shifted(column, first), n, o, out + first,
//                              nullptr);
//   });   // r.first counts from the whole array's start
#pragma once

#include <cstddef>
#include <functional>

#include "ColumnView.h"

namespace tolmerand {

// Elements a thread takes at the least: below this an array is converted
// on fewer threads (and up to 2 * kMinPart - 1 elements on the calling one).
inline constexpr std::size_t kMinPart = 32768;
// Elements of a chunk: what a thread takes at a time, and so the work done
// between two questions to `stop` (a few milliseconds at the most).
inline constexpr std::size_t kChunk = 16384;

// Runs part(first, n) over [0, count) in chunks of kChunk elements taken in
// turn by up to `threads` threads (the calling one and others, as many as
// parts of kMinPart elements), and merges their outcomes: the earliest
// refused element (its index counted from 0) and its reason, and the
// refusals of every chunk summed. The calling thread calls stop(), when
// given, after each of its chunks; when it returns true, no chunk starts
// after it, every thread is joined, and `*stopped` (when given) is set: the
// outputs are then incomplete. A thread the system refuses to start (a
// limit on processes, as in containers) leaves its chunks to the others: the
// same outcome. An exception of a chunk is thrown again here, once every
// thread has ended.
Outcome InParts(std::size_t count, unsigned threads,
                const std::function<Outcome(std::size_t first, std::size_t n)>& part,
                const std::function<bool()>& stop = {}, bool* stopped = nullptr);

}  // namespace tolmerand
