#include "geo/geodesic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wb::geo {
namespace {

struct Line {
  LatLon a, b;
  double metres;  // the geodesic as GeographicLib (Karney's method) gives it
};

// Points nearly opposite each other, where Vincenty's iteration alone never settles, and the
// exactly antipodal cases on the equator and through the poles.
constexpr Line kNearlyAntipodal[] = {
    {{0, 0}, {0.5, 179.5}, 19936288.5790},
    {{0, 0}, {0.5, 179.7}, 19944127.4208},
    {{0, 0}, {0, 180}, 20003931.4586},
    {{0, 0}, {0, 179.9}, 20003008.4215},
    {{0, 0}, {0.1, 179.99}, 19992866.1060},
    {{89.9, 0}, {-89.9, 180}, 20003931.4586},
    {{10, 20}, {-10.01, -160.2}, 19999196.7768},
    {{40, -3.7}, {-41, 176.5}, 19891931.2310},
    {{-36.85, 174.76}, {36.9, -3.0}, 19825658.3924},
};

TEST(Geodesic, NearlyAntipodalPointsHaveTheirTrueDistance) {
  for (const Line& line : kNearlyAntipodal) {
    const double s = geodesicMetres(line.a, line.b);
    EXPECT_NEAR(s, line.metres, 0.01)
        << line.a.lat << "," << line.a.lon << " to " << line.b.lat << "," << line.b.lon;
    EXPECT_NEAR(geodesicMetres(line.b, line.a), s, 0.01);
  }
}

TEST(Geodesic, TheSamePointIsNoDistance) {
  EXPECT_EQ(geodesicMetres({40.639447, -73.779317}, {40.639447, -73.779317}), 0);
  EXPECT_NEAR(geodesicMetres({90, 0}, {90, 120}), 0, 1e-6);
}

TEST(Geodesic, MilesRoundToTheNearest) {
  EXPECT_EQ(statuteMiles(2474.864 * kMetresPerStatuteMile), 2475);
  EXPECT_EQ(statuteMiles(2474.49 * kMetresPerStatuteMile), 2474);
  EXPECT_EQ(statuteMiles(0), 0);
}

}  // namespace
}  // namespace wb::geo
