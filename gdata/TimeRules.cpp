/*
 * Defines the two extern second bounds that TestSecond compares against, [0, 60).
 */
#include "gdata/TimeRules.h"

namespace tcns {
long double MinSecond = 0.0L;
long double MaxSecond = 60.0L;
}  // namespace tcns
