#pragma once

// The attributes of an imported face that a property number stands for.
struct Property {
  int groupSet = 0;
  int material = 0;
  int smoothGroup = 0;

  bool operator==(const Property& other) const = default;
};
