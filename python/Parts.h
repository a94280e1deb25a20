// A kernel run over an array in contiguous parts, each on a thread of its
// own: the column kernels touch only their own elements and share nothing
// writable, so parts run side by side. Used by the Python module with the
// interpreter's lock released.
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

// Runs part(first, n) over [0, count) in up to `threads` parts of about
// equal length, the first on the calling thread, and merges their outcomes:
// the earliest refused element (its index counted from 0) and its reason,
// and the refusals of every part summed. A part whose thread the system
// refuses to start (a limit on processes, as in containers) runs on the
// calling thread too: the same parts, the same outcome. An exception of a
// part is thrown again here, once every part has ended.
Outcome InParts(std::size_t count, unsigned threads,
                const std::function<Outcome(std::size_t first, std::size_t n)>& part);

}  // namespace tolmerand
