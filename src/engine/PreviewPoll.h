// The engine's one call upward: the dialog's stop poll. Defined by the ui
// side; outside a running preview render it returns 0 without looking at any
// message queue, so the final filtering is never interrupted through it.
#pragma once

// 0: go on; 1: the dialog wants the current computation to stop.
int PumpPreviewMessages();
