#include "app/App.h"
#include "app/Startup.h"
#include "doctypes/FileTypeGroup1.h"
#include "menus/MainMenuBar.h"
#include "page/dorvodisplayONE.h"
#include "run/RunScoped.h"
#include "window/Window1.h"

namespace dorvo {

namespace {

// Each entry is independent of the others: a class record is also built by the first lookup of its class.
// The entries that keep a value as it starts are listed all the same, so the table shows every module
// value the program has.
constexpr framework::Initialiser kProgramInitialisers[] = {
    {"the class record of App", [] { App::Record(); }},
    {"the class record of Window1", [] { Window1::Record(); }},
    {"the single-instance slot of MainMenuBar", [] { /* stays nil: no menu bar exists yet */ }},
    {"the class record of MainMenuBar", [] { MainMenuBar::Record(); }},
    {"FileTypeGroup1.pAllFileTypes", [] { FileTypeGroup1::pAllFileTypes.emplace(); }},
    {"FileTypeGroup1.pDorvoDisplayScreen", [] { /* stays nil: no document type exists yet */ }},
    {"dorvodisplayONE.loaded", [] { /* stays false */ }},
    {"dorvodisplayONE.permaText", [] { /* stays "" */ }},
};

// The same module values belong to the run, as the framework's own per-run state does: each is put back as
// the process starts with it when the run ends, so that no object outlives the run and a second run in the
// same process starts as the first did.
framework::RunScopedValue implicitMenuBar{MainMenuBar::_implicitInstance};
framework::RunScopedValue allFileTypes{FileTypeGroup1::pAllFileTypes};
framework::RunScopedValue dorvoDisplayScreen{FileTypeGroup1::pDorvoDisplayScreen};
framework::RunScopedValue pageLoaded{dorvodisplayONE::loaded};
framework::RunScopedValue pageText{dorvodisplayONE::permaText};

} // namespace

std::span<framework::Initialiser const> ProgramInitialisers() {
    return kProgramInitialisers;
}

} // namespace dorvo
