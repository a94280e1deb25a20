/*
 * Defines Sec2HMS as a thin wrapper over the shared inline day split.
 */
#include "functions/FunConst.h"

#include "functions/detail/DaySplit.h"

void Sec2HMS(long double second, std::uint16_t& h, std::uint16_t& m, long double& s) {
  // Carries, NaN and out-of-range handling all happen in SplitSecondOfDay.
  tolmerand::detail::SplitSecondOfDay(second, h, m, s);
}
