#pragma once

#include "runtime/FailPoint.h"

// The fail points of the run's own operations. The layers above keep theirs beside their code
// (desktop/FailPoints.h, io/FailPoints.h), in the same namespace, so that a test names every point alike.
namespace framework::fail {

inline FailPoint Initialiser{"Run.Initialiser"};
inline FailPoint UnhandledExceptionReport{"Run.UnhandledExceptionReport"};
inline FailPoint FrameworkInitialization{"Run.FrameworkInitialization"};
inline FailPoint RegisterAppObject{"Run.RegisterAppObject"};

} // namespace framework::fail
