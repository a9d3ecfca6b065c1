// Deriving a transform's channels back from a matrix that was set directly.
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>

#include "scene/RotationLimit.h"
#include "scene/Transform.h"

namespace {

using Block = double[3][3];

// Replaces row i by the unit cross product of the other two, in cyclic order.
void rebuildRow(Vector3 rows[3], int i) { rows[i] = unit(rows[(i + 1) % 3] ^ rows[(i + 2) % 3]); }

// Makes the rows a right-handed orthonormal basis: the row of the smallest
// length is rebuilt from the other two, then the smaller of those; the row of
// the largest length keeps its direction. A mirroring basis so comes back as
// a rotation, and a collapsed row is recovered from the others.
void orthogonalise(Vector3 rows[3], const Vector3& lengths) {
  int k = 0;
  for (int i = 1; i < 3; ++i)
    if (lengths[i] < lengths[k]) k = i;
  rebuildRow(rows, k);
  const int a = (k + 1) % 3, b = (k + 2) % 3;
  rebuildRow(rows, lengths[b] < lengths[a] ? b : a);
}

void multiply(const Block& x, const Block& y, Block& out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = x[i][0] * y[0][j] + x[i][1] * y[1][j] + x[i][2] * y[2][j];
}

// One axis turn of Matrix4::rotation and its derivative by the angle in degrees.
void axisTurn(int axis, double degrees, Block& turn, Block& slope) {
  const double radians = degreesToRadians(degrees);
  const double c = std::cos(radians), s = std::sin(radians), k = degreesToRadians(1.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      turn[i][j] = i == j ? 1.0 : 0.0;
      slope[i][j] = 0.0;
    }
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  turn[a][a] = c;
  turn[a][b] = s;
  turn[b][a] = -s;
  turn[b][b] = c;
  slope[a][a] = -s * k;
  slope[a][b] = c * k;
  slope[b][a] = -c * k;
  slope[b][b] = -s * k;
}

// The derivative of Matrix4::rotation(angles, order) by each angle, walking
// the order the same way (last letter first, stopping at a non-axis letter).
void rotationSlopes(const double angles[3], const char* order, Block slopes[3]) {
  if (!order) order = "xyz";
  int axes[8];
  int n = 0;
  for (int i = static_cast<int>(std::strlen(order)) - 1; i >= 0 && n < 8; --i) {
    const int c = std::tolower(static_cast<unsigned char>(order[i]));
    if (c < 'x' || c > 'z') break;
    axes[n++] = c - 'x';
  }
  for (int a = 0; a < 3; ++a)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) slopes[a][i][j] = 0.0;
  Block turns[8], derivs[8];
  for (int f = 0; f < n; ++f) axisTurn(axes[f], angles[axes[f]], turns[f], derivs[f]);
  // Product rule: one factor differentiated at a time.
  for (int f = 0; f < n; ++f) {
    Block acc = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int g = 0; g < n; ++g) {
      Block next;
      multiply(acc, g == f ? derivs[g] : turns[g], next);
      std::memcpy(acc, next, sizeof acc);
    }
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) slopes[axes[f]][i][j] += acc[i][j];
  }
}

double mismatch(const Matrix4& target, const double a[3], const char* order) {
  return error(target, Matrix4::rotation(a[0], a[1], a[2], order));
}

// Solves the 3x3 system m x = v by elimination with partial pivoting.
bool solve3(double m[3][4], double x[3]) {
  for (int k = 0; k < 3; ++k) {
    int p = k;
    for (int r = k + 1; r < 3; ++r)
      if (std::fabs(m[r][k]) > std::fabs(m[p][k])) p = r;
    if (!(std::fabs(m[p][k]) > 0.0)) return false;
    for (int j = 0; j < 4; ++j) std::swap(m[k][j], m[p][j]);
    for (int r = k + 1; r < 3; ++r) {
      const double f = m[r][k] / m[k][k];
      for (int j = k; j < 4; ++j) m[r][j] -= f * m[k][j];
    }
  }
  for (int k = 2; k >= 0; --k) {
    double sum = m[k][3];
    for (int j = k + 1; j < 3; ++j) sum -= m[k][j] * x[j];
    x[k] = sum / m[k][k];
  }
  return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
}

// Damped Gauss-Newton from angles already near a solution: the pattern search
// alone stops a thousandth away, which a recomposed matrix would show.
void polish(const Matrix4& target, double a[3], const char* order) {
  double e = mismatch(target, a, order);
  double damping = 1e-9;
  for (int iteration = 0; iteration < 100 && e > 0.0; ++iteration) {
    const Matrix4 r = Matrix4::rotation(a[0], a[1], a[2], order);
    Block slopes[3];
    rotationSlopes(a, order, slopes);
    double normal[3][4] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const double residual = r.m[i][j] - target.m[i][j];
        for (int p = 0; p < 3; ++p) {
          normal[p][3] -= slopes[p][i][j] * residual;
          for (int q = 0; q < 3; ++q) normal[p][q] += slopes[p][i][j] * slopes[q][i][j];
        }
      }
    for (int p = 0; p < 3; ++p) normal[p][p] += damping * (normal[p][p] + 1e-12);
    double delta[3];
    double trial[3] = {a[0], a[1], a[2]};
    double te = e;
    if (solve3(normal, delta)) {
      for (int p = 0; p < 3; ++p) trial[p] += delta[p];
      te = mismatch(target, trial, order);
    }
    if (te < e) {
      for (int p = 0; p < 3; ++p) a[p] = trial[p];
      e = te;
      damping = std::fmax(damping * 0.1, 1e-15);
    } else {
      damping *= 10.0;
      if (damping > 1e8) break;
    }
  }
}

// Beyond ten turns the search runs on the angle within a turn.
constexpr double kManyTurns = 3600.0;

// Angles of `order` whose rotation is `target`, searched from the angles
// passed in so that they stay near them.
void matchRotation(const Matrix4& target, Vector3& angles, const char* order) {
  // Far from zero the search loses the fraction of a degree, so many whole
  // turns are set aside (exactly: fmod is exact) and put back after it. An
  // angle that would then pass the largest one kept stays within a turn, so
  // that a saved result reads back as itself.
  double a[3] = {angles.x, angles.y, angles.z};
  double turns[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(a[i]) > kManyTurns) {
      turns[i] = a[i] - std::fmod(a[i], 360.0);
      a[i] -= turns[i];
    }
  }
  target.decompose(&a[0], &a[1], &a[2], order, 1e-6);
  polish(target, a, order);
  if (mismatch(target, a, order) > 1e-20) {
    // The search stalled away from a solution: start again from the closed
    // form, turned by whole revolutions towards where the search ended.
    double b[3];
    target.fastDecompose(&b[0], &b[1], &b[2], order);
    for (int i = 0; i < 3; ++i) b[i] += 360.0 * std::round((a[i] - b[i]) / 360.0);
    polish(target, b, order);
    if (mismatch(target, b, order) < mismatch(target, a, order))
      for (int i = 0; i < 3; ++i) a[i] = b[i];
  }
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a[i] + turns[i]) <= kMaxRotationAngle) a[i] += turns[i];
  angles = Vector3(a[0], a[1], a[2]);
}

}  // namespace

void Transform::updateChannels() {
  // With the rotation applied first the scale stretches the columns of the
  // block rather than its rows: work on the transpose then.
  const bool columns = rotatesBeforeScaling();
  Vector3 rows[3];
  Vector3 lengths;
  for (int i = 0; i < 3; ++i) {
    rows[i] =
        columns ? Vector3(cachedMatrix.m[0][i], cachedMatrix.m[1][i], cachedMatrix.m[2][i]) : cachedMatrix.axis(i);
    double length = 0.0;
    rows[i] = unit(rows[i], &length);
    lengths[i] = length;
  }
  // A block collapsed along two or three axes holds too little of its
  // turn to derive it: the lost rows come from the rotation it has, so that
  // a build keeps the angles instead of drawing new ones from rounding.
  const double longest = std::fmax(lengths.x, std::fmax(lengths.y, lengths.z));
  int lost = 0;
  for (int i = 0; i < 3; ++i) lost += !(lengths[i] > 1e-12 * longest);
  if (lost >= 2) {
    const Matrix4 current =
        Matrix4::rotation(rotationChannel.x, rotationChannel.y, rotationChannel.z, rotationPriority);
    for (int i = 0; i < 3; ++i)
      if (!(lengths[i] > 1e-12 * longest))
        rows[i] = columns ? Vector3(current.m[0][i], current.m[1][i], current.m[2][i]) : current.axis(i);
  }
  orthogonalise(rows, lengths);
  Matrix4 turn = Matrix4::identity();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) (columns ? turn.m[j][i] : turn.m[i][j]) = rows[i][j];
  scaleChannel = lengths;
  matchRotation(turn, rotationChannel, rotationPriority);

  // Whatever the order, the channels with a zero translation compose to F,
  // and the translation t composes to F followed by a move by t; so t is the
  // move left over once F is undone.
  const Matrix4 fixed = compose(Vector3::zero());
  Matrix4 undo = fixed;
  if (undo.invert() == 0)
    translationChannel = (undo * cachedMatrix).origin();
  else
    translationChannel = cachedMatrix.origin() - fixed.origin();
  channelsStale = 0;
}
