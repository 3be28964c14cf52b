/*
 * Takes the process from entry to exit: run-time set-up, the initialiser table, _Main, the
 * finalisers and the exit status. _Main goes through named steps: the exception hook, the
 * framework version, the early start-up, handing _LateStartup to the framework, then the event
 * loop. The early start-up enables toolkit features and records, then declares the file types,
 * makes and registers the application object, and adds menu handlers, in that order. The late
 * start-up makes the default window.
 */
#include "app/Startup.h"

#include "app/App.h"
#include "app/VersionData.h"
#include "desktop/DesktopApplication.h"
#include "doctypes/FileTypeGroup1.h"
#include "menus/MainMenuBar.h"
#include "run/Dispatch.h"
#include "runtime/Cast.h"
#include "runtime/Delegate.h"
#include "window/Window1.h"

namespace dorvo {

using namespace framework;

namespace {

// The version of the framework the program was built against.
constexpr double kFrameworkVersion = 1.0;

} // namespace

int ProcessEntry(int argc, char** argv, char** envp, char** apple) {
    // Each call depends on the one before: the initialisers need the initialised run time, and
    // _Main needs the initialised module values.
    _RuntimeInit(argc, argv, envp, apple);
    _RuntimeRunInitialisers(ProgramInitialisers());
    _RuntimeCallMain(_Main);
    _RuntimeFinalise();
    return _RuntimeExit();
}

void _Main() {
    // Each step reassigns this before it starts, so the report names the step that was running
    // when an exception escaped.
    char const* step = "start-up";
    try {
        // An exception left pending before _Main runs is raised here, so it reaches the same
        // report as any other.
        if (Ref<RuntimeException> pending = _RuntimeTakePendingException())
            pending->Raise();

        step = "the installation of the exception hook";
        {
            auto hook = Delegate::ForRoutine(CallRoutine<&_CallFunctionWithExceptionHandling>,
                                             "( Ptr, Ptr ) as Object");
            _RuntimeSetExceptionHelper(hook->Entry());
        }

        step = "the declaration of the framework version";
        _RuntimeDeclareFrameworkVersion(kFrameworkVersion);

        step = "the early start-up";
        _EarlyStartup();

        step = "the hand-over of the late start-up";
        {
            auto lateStartup = Delegate::ForRoutine(CallRoutine<&_LateStartup>, "(  )");
            // The framework receives the delegate's entry and calls _LateStartup from its own
            // initialisation.
            _RunFrameworkInitialization(lateStartup->Entry());
        }

        step = "the event loop";
        _RuntimeRun();
    } catch (...) {
        // For example, an exception thrown inside _EarlyStartup is reported with "the early
        // start-up".
        _UnhandledException(std::current_exception(), step);
    }
}

void _EarlyStartup() {
    DesktopApplication::_SetSupportsHiDPI(true);
    DesktopApplication::_EnableDarkModeSupport();
    DesktopApplication::_RuntimeInitExternalClasses();
    DesktopApplication::_InitPlugins();
    // File types are declared before the application object exists, and the object exists before
    // menu handlers are added.
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
}

void _InitFileTypes() {
    FileTypeGroup1::_Initialize();
}

void _NewAppInstance() {
    // The object comes from the record's factory, and its Constructor is called only after that.
    Ref<App> app = ClassCast<App>(App::Record().New());
    app->Constructor();
    app->_x_SetVersionData(kVersion.major, kVersion.minor, kVersion.bug, kVersion.nonRelease, kVersion.stage,
                           std::string(kVersion.longVersion), std::string(kVersion.shortVersion),
                           std::string(kVersion.packageInfo));
    app->_SanityCheckWDDM();
    {
        Ref<MainMenuBar> menuBar = ::MainMenuBar();
        // The menu bar is installed before the object is registered as the run's application.
        app->SetMenuBar(menuBar);
    }
    _RuntimeRegisterAppObject(app);
    DesktopColorPicker::Close();
}

void _ApplicationAddMenuHandlers() {}

void _LateStartup() {
    _MakeDefaultView();
}

void _MakeDefaultView() {
    // The framework keeps the window from its construction on; nothing here holds it.
    ::Window1();
}

} // namespace dorvo
