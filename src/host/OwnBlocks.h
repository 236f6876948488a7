// What this load of the module made and still holds: the instance records
// (on Fireworks their host handles) that it put into a host's data slot,
// and the handles of its own format. A host may keep such values as bytes,
// hand them to another process or to the module's next load, or hand back
// memory of its own in their place: only a value found here is read as
// ours. Kept on the host's thread only.
#pragma once

enum class OwnKind { Instance, Handle };

// Remembers address; the oldest of its kind makes room when the table is
// full, and is read as a host's from then on.
void RememberOwnBlock(OwnKind kind, const void* address);
void ForgetOwnBlock(OwnKind kind, const void* address);
bool IsOwnBlock(OwnKind kind, const void* address);
