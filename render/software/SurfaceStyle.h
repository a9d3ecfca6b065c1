// The material style codes the software renderer tells apart.
#pragma once

constexpr int kStyleStandard = 0;
constexpr int kStyleAbsolute = 1;
constexpr int kStyleCartoon = 2;
constexpr int kStyleMatte = 3;  // hold-out: transparent black, casts no shadow
constexpr int kStyleShadowCatcher = 4;
constexpr int kStyleWireframe = 5;
constexpr int kStyleHiddenLine = 6;
constexpr int kStyleInternal = 7;  // never opaque
