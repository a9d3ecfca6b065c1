// Transform: the placement of a graph node.
//
// Keeps two forms of one placement and converts lazily between them: four
// editable channels (origin, translation, rotation in degrees, scale) and the
// composed matrix. A matrix may also be set directly; the channels are then
// derived back from it the first time one is read or changed.
//
// The operation order names the three operations (t, r, s) and applies from
// its last letter to its first: with "trs" a point is scaled about the origin
// point, rotated about it, then translated. The rotation order is that of
// Matrix4::rotation.
#pragma once

#include "core/Matrix4.h"
#include "core/Vector3.h"

class Transform {
 public:
  Transform(const char* operationOrder, const char* rotationOrder);
  // The orders the animation model uses ("trs", "xyz"), so that lists of
  // transforms can hold default slots.
  Transform() : Transform("trs", "xyz") {}
  // Channels straight from a matrix: origin as given, translation the
  // matrix's translation row less the origin, scale the axis lengths and the
  // rotation in closed form. The matrix is recomposed at the next read.
  Transform(const Matrix4& m, Vector3 origin, const char* operationOrder, const char* rotationOrder);
  Transform(const Transform&) = default;
  Transform& operator=(const Transform&) = default;

  // Default channels; the order strings stay.
  void reSet();

  // Orders are at most three letters; longer strings are cut. Setting an
  // order does not recompose the matrix.
  void setOperationPriority(const char* order);
  void setRotationPriority(const char* order);
  const char* getOperationPriority() const { return operationPriority; }
  const char* getRotationPriority() const { return rotationPriority; }

  void setScale(const Vector3& v);
  void setRotation(const Vector3& v);
  void setTranslation(const Vector3& v);
  void setOrigin(const Vector3& v);
  const Vector3& scale();
  const Vector3& rotation();
  const Vector3& translation();
  const Vector3& origin();

  // The composed matrix; the reference lives as long as the transform.
  const Matrix4& matrix();
  // Stores m unchanged; the channels follow from it when next used.
  void setMatrix(const Matrix4& m);
  // Derives scale, rotation and translation from the stored matrix. The
  // rotation stays near its previous angles (370 degrees stays 370).
  void updateChannels();

  bool isChannelsStale() const { return channelsStale != 0; }
  bool isMatrixStale() const { return matrixStale != 0; }

  // Channel-wise blend towards other (t = 1); orders "trs" and "xyz".
  Transform interpolate(Transform& other, double t);
  // Every component of translation, rotation and scale within tolerance
  // (equal counts as close); origins are not compared.
  bool isClose(Transform& other, double tolerance);
  // A rotation that turns a node to look (along its -z axis) from this
  // transform's position towards other's; with scaleToDistance the scale is
  // the distance between them.
  Transform calcOrientTransform(Transform* other, bool fromPivots, bool scaleToDistance);

 private:
  // The matrix the channels give, with the translation channel replaced.
  Matrix4 compose(const Vector3& translationValue) const;
  // The step matrix of one operation letter about the pivot p.
  Matrix4 step(char letter, const Vector3& p, const Vector3& translationValue) const;
  // True when the order applies the rotation before the scale, so that the
  // scale acts along the matrix columns rather than its rows.
  bool rotatesBeforeScaling() const;
  void deriveIfStale() {
    if (channelsStale) updateChannels();
  }

  Vector3 originChannel;
  Vector3 translationChannel;
  Vector3 rotationChannel;
  Vector3 scaleChannel;
  int channelsStale;
  Matrix4 cachedMatrix;
  int matrixStale;
  char operationPriority[4];
  char rotationPriority[4];
};
