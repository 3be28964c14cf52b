#pragma once

namespace framework {

// The thread that initialised the run time; the framework's user-interface operations belong to it.
void SetMainThreadToCurrent();
bool IsMainThread();

// Raises ThreadAccessingUIException when called from any thread but the main thread.
void RequireMainThread();

} // namespace framework
