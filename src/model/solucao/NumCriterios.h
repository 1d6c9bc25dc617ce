#pragma once

// The number of criteria a timetable is priced by. The solution's costs, the weights of the
// optimisation parameters (whose last position holds their total) and the candidate's criterion
// values all have this many entries.
inline constexpr int NumCriteriosCusto = 32;
