#pragma once

#include "runtime/SharedText.h"

// The page loader: reads the page shown by the window's HTML viewer, once per run, and keeps its text.
namespace dorvodisplayONE {

// Set by the first call before it does anything else, so that the page file is tried once per run.
extern bool loaded;
// The page text every completed call returns; "" until a read completes.
extern framework::SharedText permaText;

// The text of "dorvo-display ONE.html" in the "Resources" folder beside the executable's own folder. The
// first call reads it; every call that completes returns the kept text. A missing "Resources" folder, or a
// page file that cannot be opened, gives "". A missing page file raises NilObjectException naming the
// path looked for; whatever the file items or the stream raise passes on. The text is shared, not copied.
framework::SharedText dorvodisplayONE();

} // namespace dorvodisplayONE
