// How long the user waits for a running preview render to give way, with the
// dialog's real stop poll and message queue (Windows only).
#pragma once

#include "BenchHost.h"

// Renders of host's image, each with a slider move posted by another thread
// at a random moment; prints the waits, with fresh buffers and with the
// buffers a stopped render hands on. longestGap: the longest stretch of the
// render without a poll (start, between two, end), for the bound it prints.
void TimePreviewResponse(BenchHost& host, const LineKernel& kernel, double longestGap,
                         int moments);
