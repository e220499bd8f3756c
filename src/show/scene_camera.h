#pragma once
// The particle scenes' camera in the engine: the matrices of common/camera.h for the view's
// aspect (viewWidth / viewHeight), after developer mode's camera override, written into the
// engine's projectionMatrix, viewMatrix and mvpMatrix.
//
//   setCamera(engine, TVector(13, 0.5f, 0), TVector(0, 0.5f, 0), TVector(0, 1, 0), 55.0f);
#include "common/tvector.h"

struct Data_Interface;

void setCamera(Data_Interface* engine, const TVector& eye, const TVector& target,
               const TVector& up, float fovDegrees);
