#include "geo/geodesic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace wb::geo {
namespace {

constexpr double kA = 6378137.0;          // WGS84 semi-major axis, metres
constexpr double kF = 1 / 298.257223563;  // WGS84 flattening
constexpr double kB = kA * (1 - kF);      // semi-minor axis
constexpr double kE2 = kF * (2 - kF);     // first eccentricity squared
constexpr double kPi = std::numbers::pi;
constexpr double kRadian = kPi / 180;
// Enough for every pair that converges at all (a few dozen at most near the antipodes).
constexpr int kMaxIterations = 200;
constexpr double kLambdaTolerance = 1e-12;

double normalizedLongitude(double radians) {
  return std::remainder(radians, 2 * kPi);
}

// Vincenty's inverse formula; nullopt when its iteration on the longitude does not settle.
std::optional<double> vincenty(LatLon p, LatLon q) {
  const double l = normalizedLongitude((q.lon - p.lon) * kRadian);
  const double u1 = std::atan((1 - kF) * std::tan(p.lat * kRadian));
  const double u2 = std::atan((1 - kF) * std::tan(q.lat * kRadian));
  const double sinU1 = std::sin(u1), cosU1 = std::cos(u1);
  const double sinU2 = std::sin(u2), cosU2 = std::cos(u2);

  double lambda = l;
  double sinSigma = 0, cosSigma = 0, sigma = 0, cos2Alpha = 0, cos2SigmaM = 0;
  for (int i = 0;; ++i) {
    if (i == kMaxIterations) return std::nullopt;
    const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    const double a = cosU2 * sinLambda;
    const double b = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
    sinSigma = std::hypot(a, b);
    if (sinSigma == 0) return 0.0;  // the same point
    cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
    sigma = std::atan2(sinSigma, cosSigma);
    const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
    cos2Alpha = 1 - sinAlpha * sinAlpha;
    // On the equator cos2Alpha is 0 and the term does not matter.
    cos2SigmaM = cos2Alpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cos2Alpha : 0;
    const double c = kF / 16 * cos2Alpha * (4 + kF * (4 - 3 * cos2Alpha));
    const double previous = lambda;
    lambda = l + (1 - c) * kF * sinAlpha *
                     (sigma + c * sinSigma *
                                  (cos2SigmaM + c * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
    if (std::abs(lambda) > kPi) return std::nullopt;
    if (std::abs(lambda - previous) < kLambdaTolerance) break;
  }
  const double u2sq = cos2Alpha * (kA * kA - kB * kB) / (kB * kB);
  const double bigA = 1 + u2sq / 16384 * (4096 + u2sq * (-768 + u2sq * (320 - 175 * u2sq)));
  const double bigB = u2sq / 1024 * (256 + u2sq * (-128 + u2sq * (74 - 47 * u2sq)));
  const double deltaSigma =
      bigB * sinSigma *
      (cos2SigmaM + bigB / 4 *
                        (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM) -
                         bigB / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) *
                             (-3 + 4 * cos2SigmaM * cos2SigmaM)));
  return kB * bigA * (sigma - deltaSigma);
}

using Vec = std::array<double, 3>;

Vec onEllipsoid(LatLon p) {
  const double lat = p.lat * kRadian, lon = p.lon * kRadian;
  const double n = kA / std::sqrt(1 - kE2 * std::sin(lat) * std::sin(lat));
  return {n * std::cos(lat) * std::cos(lon), n * std::cos(lat) * std::sin(lon),
          n * (1 - kE2) * std::sin(lat)};
}

double dot(const Vec& u, const Vec& v) {
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}
Vec cross(const Vec& u, const Vec& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}
Vec unit(const Vec& v) {
  const double n = std::sqrt(dot(v, v));
  return {v[0] / n, v[1] / n, v[2] / n};
}

// Nearly antipodal points. The plane through the centre square to the chord from p to q has p
// on one side and q on the other, so every way from p to q crosses the curve where the plane
// cuts the ellipsoid, the geodesic too: its length is the least over that curve's points m of
// |pm| + |mq|, two lines of about a quarter of the globe, where Vincenty's method converges.
double throughSeparatingCurve(LatLon p, LatLon q) {
  const Vec vp = onEllipsoid(p), vq = onEllipsoid(q);
  const Vec normal = unit({vq[0] - vp[0], vq[1] - vp[1], vq[2] - vp[2]});
  // Two directions spanning the plane.
  const Vec helper = std::abs(normal[2]) < 0.9 ? Vec{0, 0, 1} : Vec{1, 0, 0};
  const Vec e1 = unit(cross(normal, helper));
  const Vec e2 = cross(normal, e1);
  auto pointAt = [&](double t) {
    const Vec d{std::cos(t) * e1[0] + std::sin(t) * e2[0],
                std::cos(t) * e1[1] + std::sin(t) * e2[1],
                std::cos(t) * e1[2] + std::sin(t) * e2[2]};
    // Where the ray from the centre meets the surface, then its geodetic latitude.
    const double horizontal = std::hypot(d[0], d[1]);
    const double lat = std::atan2(d[2], (1 - kE2) * horizontal);
    return LatLon{lat / kRadian, std::atan2(d[1], d[0]) / kRadian};
  };
  auto length = [&](double t) {
    const LatLon m = pointAt(t);
    const auto first = vincenty(p, m), second = vincenty(m, q);
    return first && second ? *first + *second : HUGE_VAL;
  };
  // The sum may have a second, longer local minimum (the geodesic the other way round): sample
  // the whole curve, then narrow the best sample down by golden sections.
  constexpr int kSamples = 180;
  constexpr double kStep = 2 * kPi / kSamples;
  double bestT = 0, best = HUGE_VAL;
  for (int i = 0; i < kSamples; ++i) {
    const double t = i * kStep, s = length(t);
    if (s < best) best = s, bestT = t;
  }
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double lo = bestT - kStep, hi = bestT + kStep;
  double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
  double f1 = length(x1), f2 = length(x2);
  while (hi - lo > 1e-10) {
    if (f1 < f2) {
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - ratio * (hi - lo), f1 = length(x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + ratio * (hi - lo), f2 = length(x2);
    }
  }
  return std::min({best, f1, f2});
}

}  // namespace

double geodesicMetres(LatLon a, LatLon b) {
  if (const auto s = vincenty(a, b)) return *s;
  return throughSeparatingCurve(a, b);
}

int32_t statuteMiles(double metres) {
  return static_cast<int32_t>(std::lround(metres / kMetresPerStatuteMile));
}

}  // namespace wb::geo
