// Zoom and pan arithmetic of the proxy view: pure functions over the view
// fields of InstanceData and the host's image size.
#pragma once

#include "api/InstanceData.h"

double ZoomFactor(const InstanceData* instance);
void VisibleSourceRect(const InstanceData* instance, Rect* visible);
void PanBy(InstanceData* instance, int dx, int dy);
void RectIntersection(Rect* result, const Rect* a, const Rect* b);
