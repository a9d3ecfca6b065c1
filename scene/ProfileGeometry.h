// ProfileGeometry: the flattened form of a profile's outline, one closed or
// open polyline element per composite curve, each with its arc length.
#pragma once

#include "geometry/Shape2DB.h"

class ProfileGeometry : public Shape2DB {
 public:
  ProfileGeometry() = default;
  ProfileGeometry(const ProfileGeometry& other) : Shape2DB() { Shape2DB::operator=(other); }
  ProfileGeometry& operator=(const ProfileGeometry& other) = default;
};
