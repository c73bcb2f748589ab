// "Find mileage" on the entry form for a pair that the city-pair table does not hold: the miles
// computed from the two airports, offered in a small window.
#pragma once

namespace wb::log {

// When FLI's From and To are both known airports and CITIES holds no pair of them, shows the
// computed miles: Enter places them into FLI.MILES (as Place does), S places them and stores
// the pair both ways for FLI's program, T opens the city-pair table after all, Esc leaves
// everything as it was. False (nothing shown) when the table should open as before.
bool offerComputedMileage();

}  // namespace wb::log
