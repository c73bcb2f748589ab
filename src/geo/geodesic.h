// Distances on the WGS84 ellipsoid: the geodesic between two points, as airlines credit a flight.
#pragma once

#include <cstdint>

namespace wb::geo {

struct LatLon {
  double lat = 0;  // degrees, north positive
  double lon = 0;  // degrees, east positive
};

// The length of the shortest geodesic between a and b, in metres. Vincenty's inverse method;
// where it does not converge (points nearly opposite each other on the globe) the geodesic is
// found as the shortest way through a curve that separates the two points. Always finite.
double geodesicMetres(LatLon a, LatLon b);

inline constexpr double kMetresPerStatuteMile = 1609.344;

// Metres as whole statute miles, rounded to the nearest mile.
int32_t statuteMiles(double metres);

}  // namespace wb::geo
