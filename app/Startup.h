#pragma once

#include "run/Run.h"

#include <span>

// The program's start-up, in the order a process goes through it.
namespace dorvo {

// The process entry: initialises the run time with the process arguments, performs the initialiser table,
// runs _Main, the finalisers, and gives the run time's exit status. `main` is this and nothing else.
int ProcessEntry(int argc, char** argv, char** envp, char** apple);

// The program's entries of the initialiser table, after the framework's own.
std::span<framework::Initialiser const> ProgramInitialisers();

// The main routine: the exception hook, the framework version, the early start-up, the hand-over of the
// late start-up, the event loop. The one place the program catches exceptions: whatever is pending when it
// begins, or escapes a step, goes to the unhandled-exception report.
void _Main();

void _EarlyStartup();
void _InitFileTypes();
// Makes the application object, gives it its version data and menu bar, and registers it.
void _NewAppInstance();
// The program adds no menu handler at application level.
void _ApplicationAddMenuHandlers();
void _LateStartup();
// Makes the default window: the single instance of Window1.
void _MakeDefaultView();

} // namespace dorvo
