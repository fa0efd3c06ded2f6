#pragma once
// The file named at the start is read on another thread while the window is being built;
// the open then takes its bytes instead of reading the file itself, when the file is still
// the one that was read.
#include "OpenedFile.h"

#include <optional>

namespace documents {

// Starts reading the file at path (absolute); plain text is also judged for its encoding.
void PrefetchFile(const QString& path);
// The file read ahead, when it is at path and unchanged since; nothing otherwise. A file
// is taken once: a second call finds nothing.
std::optional<TOpenedFile> TakePrefetched(const QString& path);
// Forgets what was read ahead (waiting for the read to end).
void DropPrefetched();

} // namespace documents
