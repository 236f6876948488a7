#include "ui/PreviewState.h"

int PumpPreviewMessages() {
  if (PreviewState == PreviewIdle) return 0;
  return 0;
}
