// qrPoint: the toolkit's integer point (0, 0 when made).
#pragma once

#include <iosfwd>

struct Point;

class qrPoint {
 public:
  qrPoint() = default;
  qrPoint(long x, long y) : m_X(x), m_Y(y) {}
  qrPoint(const qrPoint& other) = default;
  qrPoint& operator=(const qrPoint& other) = default;
  virtual ~qrPoint() = default;

  virtual void SetPoint(long x, long y) {
    m_X = x;
    m_Y = y;
  }
  virtual void OffsetPoint(long dx, long dy) {
    m_X += dx;
    m_Y += dy;
  }
  virtual long X() { return m_X; }
  virtual long Y() { return m_Y; }
  virtual long x() const { return m_X; }
  virtual long y() const { return m_Y; }
  // The platform point: h = x, v = y, each cut to 16 bits; null is ignored.
  virtual void GetPlatformPoint(Point* out) const;
  virtual void SetPlatformPoint(const Point* in);

  bool operator==(const qrPoint& other) const { return m_X == other.m_X && m_Y == other.m_Y; }

 private:
  long m_X = 0;
  long m_Y = 0;
};

// Readable in a failing test: "qrPoint(x, y)".
void PrintTo(const qrPoint& p, std::ostream* os);
