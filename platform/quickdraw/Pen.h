#pragma once
// The pen of the current port and the line calls. The pen is a rectangle
// of its size hanging below and to the right of its location; a line
// covers every pen position from its start to its end point, both included.
// Between OpenPoly and ClosePoly lines are recorded into the polygon
// instead of drawn.
#include "platform/quickdraw/QDRefs.h"
#include "platform/quickdraw/QDTypes.h"

void PenNormal();
void PenSize(int16_t width, int16_t height);
void PenMode(int16_t mode);
void PenPat(const Pattern* pat);
void GetPenState(PenState* state);
void SetPenState(const PenState* state);
void HidePen();
void ShowPen();
void GetPen(Point* pt);
Point* GetPortPenSize(CGrafPtr port, Point* penSize);
Point* GetPortPenLocation(CGrafPtr port, Point* penLocation);
int32_t GetPortPenMode(CGrafPtr port);

void MoveTo(int16_t h, int16_t v);
void Move(int16_t dh, int16_t dv);
void LineTo(int16_t h, int16_t v);
void Line(int16_t dh, int16_t dv);
