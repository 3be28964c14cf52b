#pragma once

#include "runtime/FailPoint.h"

// The fail points of the run time's own operations. The layers above keep theirs beside their code
// (desktop/FailPoints.h, io/FailPoints.h), in the same namespace, so that a test names every point alike.
namespace framework::fail {

inline FailPoint Initialiser{"Runtime.Initialiser"};
inline FailPoint UnhandledExceptionReport{"Runtime.UnhandledExceptionReport"};
inline FailPoint FrameworkInitialization{"Runtime.FrameworkInitialization"};
inline FailPoint RegisterAppObject{"Runtime.RegisterAppObject"};

} // namespace framework::fail
