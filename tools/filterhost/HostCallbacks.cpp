/*
 * Keeps the state behind the two polls: the interrupt flag and the last progress drawn. The
 * console handler sets the flag and nothing here clears it, so one Ctrl+C also ends later runs in
 * the same process.
 */
#include "HostCallbacks.h"

#include <windows.h>

#include <cstdio>

namespace {

// Windows calls console handlers on a separate thread, hence volatile and the interlocked write.
volatile LONG interrupted = 0;
bool progressVisible = true;
int shownPermille = -1;

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  InterlockedExchange(&interrupted, 1);
  return TRUE;
}

}  // namespace

void InstallInterruptHandler() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool Interrupted() { return interrupted != 0; }

Boolean PSAPI HostAbortProc() { return Interrupted() ? 1 : 0; }

void PSAPI HostProgressProc(int32 done, int32 total) {
  if (!progressVisible || total <= 0) return;
  long long clamped = done < 0 ? 0 : (done > total ? total : done);
  // 1 of 3 gives 333, shown as 33.3 % with 333 * 40 / 1000 = 13 marks. The long long operand keeps
  // the product from overflowing.
  int permille = int(clamped * 1000 / total);
  if (permille == shownPermille) return;
  shownPermille = permille;
  constexpr int width = 40;
  char bar[width + 1];
  int filled = permille * width / 1000;
  for (int i = 0; i < width; ++i) bar[i] = i < filled ? '#' : '.';
  bar[width] = '\0';
  std::fprintf(stderr, "\r[%s] %3d.%d %%", bar, permille / 10, permille % 10);
  std::fflush(stderr);
}

void FinishProgress() {
  if (shownPermille >= 0 && progressVisible) std::fputc('\n', stderr);
  shownPermille = -1;
}

void SetProgressVisible(bool visible) { progressVisible = visible; }
