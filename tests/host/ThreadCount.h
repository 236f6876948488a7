// The threads of this process as the system lists them (a Toolhelp
// snapshot): what the DLL's tests count before, during and after its calls.
#pragma once

// -1 when the system gives no snapshot.
int ThreadsOfThisProcess();
