/*
 * Defines the one preview state variable, which starts out idle.
 */
#include "ui/PreviewState.h"

int PreviewState = PreviewIdle;
