// Camera: the viewpoint of a scene, a graph node with placement and optics.
//
// The placement is given one of four ways (orbiting a target, hand-held,
// looking at a target, or the plain transform channels); by that mode the
// camera rebuilds its local transform's matrix whenever the graph asks for
// it. It looks along its local -z axis, with x to the right and y up. The
// optics (lens over film aperture, aspect, clip range, orthographic width,
// under-scan border) give its projections, pick rays and render window.
// Lights derive from it and are placed and aimed the same way.
#pragma once

#include "core/Bounds3.h"
#include "core/Matrix4.h"
#include "core/qrArrayClass.h"
#include "scene/DAGNode.h"
#include "scene/Ray.h"
#include "scene/VWindow.h"

class CameraCache;

class Camera : public DAGNode {
 public:
  enum Mode { ORBIT = 0, HANDHELD = 1, LOOKAT = 2, TRANSFORM = 3 };
  enum Projection { PERSPECTIVE = 0, ORTHOGRAPHIC = 1 };
  static constexpr int kLensTypeSize = 32;
  // A far clip read from a file is never nearer than this.
  static constexpr double kMinFileFarClip = 30000.0;

  Camera(Scene* scene, int kind, const char* name);
  Camera(Scene* scene, int kind, const char* name, const Camera* source);
  Camera(Scene* scene, int kind, const Camera* source, int copyMode);

  int saveState(CommandIO& io) const override;
  // The local transform, its matrix first rebuilt from the placement fields
  // unless the camera is placed by its channels.
  Transform& localTransform() override;
  void registerAllCommands() override;

  virtual void reset();
  // Every camera field but the lens type.
  virtual void copyParams(const Camera& other);
  // The graph-node part, then copyParams.
  virtual void assign(const Camera& other);
  using DAGNode::assign;
  // Every camera field, the lens type included; not the node part.
  Camera& operator=(const Camera& other);

  virtual void setCameraMode(int mode) { cameraMode = mode; }
  virtual int getCameraMode() const { return cameraMode; }
  // Keeps at most 31 characters.
  virtual void setLensType(const char* text);
  // Copies the text into out, which holds kLensTypeSize bytes.
  virtual void getLensType(char* out) const;
  virtual void setProjectionType(int type) { projectionType = type; }
  virtual int getProjectionType() const { return projectionType; }
  // The divisor of every frame height: 0, or -1 (nothing changed) for a
  // ratio that is not a positive finite number.
  virtual int setAspectRatio(double ratio);
  virtual double getAspectRatio() const { return aspectRatio; }
  virtual void setEye(const Vector3& v) { eye = v; }
  virtual void setTarget(const Vector3& v) { target = v; }
  virtual void setDistance(double d) { distance = d; }
  virtual void setTumbleLeftRight(double degrees) { tumbleLeftRight = degrees; }
  virtual void setTumbleUpDown(double degrees) { tumbleUpDown = degrees; }
  virtual void setRoll(double degrees) { roll = degrees; }
  virtual Vector3 getEye() const { return eye; }
  virtual Vector3 getTarget() const { return target; }
  virtual double getDistance() const { return distance; }
  virtual double getTumbleLeftRight() const { return tumbleLeftRight; }
  virtual double getTumbleUpDown() const { return tumbleUpDown; }
  virtual double getRoll() const { return roll; }
  // 0, or -1 (nothing changed) for a value that is not above 0.
  virtual int setLens(double value);
  virtual double getLens() const { return lens; }
  virtual int setAperture(double value);
  virtual double getAperture() const { return aperture; }
  virtual int setOrthoWidth(double width);
  virtual double getOrthoWidth() const { return orthoWidth; }
  // Sets the lens for a horizontal field of view in degrees; -1 for an
  // angle that is not above 0.
  virtual int setFieldOfView(double degrees);
  virtual double getFieldOfView() const;
  virtual void getOrthoWindow(double* left, double* right, double* bottom, double* top) const;
  // 0, or -1 (nothing changed) unless 0 < near < far.
  virtual int setClipDistance(double nearDistance, double farDistance);
  virtual double nearClipDistance() const { return nearClip; }
  virtual double farClipDistance() const { return farClip; }
  // 0, or -1 (nothing changed) for a negative or non-finite border.
  virtual int setUnderScanBorder(double border);
  virtual double getUnderScanBorder() const { return underScanBorder; }
  virtual void setScaleVertically(bool on) { scaleVertically = on; }
  virtual bool getScaleVertically() const { return scaleVertically; }

  // The part of a view of that size the rendered frame of that aspect fills.
  virtual void getRenderWindow(const VWindow& view, double aspect, VWindow* out) const;

  // Moves the camera so that the enabled objects, the active node or the
  // selected nodes fill its view, with a margin (0.1 is a tenth more).
  virtual void fitAll(double margin);
  virtual void fitActive(double margin);
  virtual void fitSelected(double margin);
  virtual void fit(qrArrayClass<SceneMember*> members, double margin);
  virtual void fitBounds(Bounds3& bounds, qrArrayClass<Vector3>& points, double margin);
  void fitParams(Bounds3& bounds, qrArrayClass<Vector3>& points, double margin);

  // Projection matrices for row vectors (the OpenGL frustum and orthographic
  // matrices transposed). Those with pointers report the frustum extents.
  virtual Matrix4 projectionMatrix1(double pixelAspect, double offsetX, double offsetY, double viewAspect, double* left,
                                    double* right, double* top, double* bottom);
  virtual Matrix4 projectionMatrix2(double pixelAspect, double viewAspect, double offsetX, double offsetY, double* left,
                                    double* right, double* top, double* bottom);
  virtual Matrix4 projectionMatrix3(double pixelAspect, double viewAspect, double offsetX, double offsetY, double* left,
                                    double* right, double* top, double* bottom);
  virtual Matrix4 renderProjectionMatrix(double aspect);

  // The segment from the near to the far plane through the image point
  // (u, v), (0, 0) bottom left and (1, 1) top right: in world space, or
  // in camera space.
  virtual Ray ray(double u, double v);
  virtual Ray rayCamera(double u, double v);

  // Gives the camera the placement of a whole matrix (its rotation rows
  // taken as unit axes) in the terms of its mode: the eye, target or
  // tumbles and roll that rebuild it, keeping the eye's distance from the
  // target; a transform-mode camera takes the matrix itself.
  void setPlacementFromMatrix(const Matrix4& m);
  void collectCacheValues(CameraCache* cache, bool withOptics);
  void setFromCacheValues(CameraCache* cache, bool withOptics);

 protected:
  // Keyword handlers shared by cameras and lights.
  static int modeCommand(CommandIO& io, CommandEnabler* object);
  static int lensTypeCommand(CommandIO& io, CommandEnabler* object);
  static int projectionCommand(CommandIO& io, CommandEnabler* object);
  static int aspectCommand(CommandIO& io, CommandEnabler* object);
  static int lensCommand(CommandIO& io, CommandEnabler* object);
  static int apertureCommand(CommandIO& io, CommandEnabler* object);
  static int clipCommand(CommandIO& io, CommandEnabler* object);
  static int eyeCommand(CommandIO& io, CommandEnabler* object);
  static int targetCommand(CommandIO& io, CommandEnabler* object);
  static int distanceCommand(CommandIO& io, CommandEnabler* object);
  static int tumbleLeftRightCommand(CommandIO& io, CommandEnabler* object);
  static int tumbleUpDownCommand(CommandIO& io, CommandEnabler* object);
  static int rollCommand(CommandIO& io, CommandEnabler* object);
  static int orthoWidthCommand(CommandIO& io, CommandEnabler* object);
  static int underScanCommand(CommandIO& io, CommandEnabler* object);
  static int scaleVerticallyCommand(CommandIO& io, CommandEnabler* object);

  // Reads one number, refusing what is not finite.
  static int readFinite(CommandIO& io, double* value);
  // The index of the token read among the words; -1 for any other token.
  static int readWord(CommandIO& io, const char* const* words, int count);

  int cameraMode = TRANSFORM;
  int projectionType = PERSPECTIVE;
  char lensType[kLensTypeSize] = "3";
  double lens = 50.0;
  double aperture = 35.0;
  double aspectRatio = 1.0;
  double nearClip = 1.0;
  double farClip = 30000.0;
  double orthoWidth = 400.0;
  Vector3 eye{0.0, 0.0, 100.0};
  Vector3 target{0.0, 0.0, 0.0};
  double distance = 100.0;
  double tumbleLeftRight = 0.0;
  double tumbleUpDown = 0.0;
  double roll = 0.0;
  double underScanBorder = 0.0;
  bool scaleVertically = false;

 private:
  void copyFields(const Camera& other);
  // The placement matrix of the current mode; false for TRANSFORM.
  bool placementMatrix(Matrix4* out) const;
  // The negative half width at the near plane, enlarged by the border.
  double nearHalfWidth(double border) const;
  // The projection of the camera's kind for half extents hw, hh (both
  // negative) moved by the offsets; the extents go to `extents` (l, r, t, b).
  Matrix4 projection(double hw, double hh, double offsetX, double offsetY, double* extents) const;
};
