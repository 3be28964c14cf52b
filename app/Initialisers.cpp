#include "app/App.h"
#include "app/Startup.h"
#include "doctypes/FileTypeGroup1.h"
#include "menus/MainMenuBar.h"
#include "page/dorvodisplayONE.h"
#include "window/Window1.h"

namespace dorvo {

namespace {

// Each entry is independent of the others: a class record is also built by the first lookup of its class.
// The entries that keep a value as it starts are listed all the same, so the table shows every module
// value the program has. Each module value's finaliser puts it back as the process starts with it, so
// that no object outlives the run and a second run in the same process starts as the first did.
constexpr framework::Initialiser kProgramInitialisers[] = {
    {"the class record of App", [] { App::Record(); }},
    {"the class record of Window1", [] { Window1::Record(); }},
    {"the single-instance slot of MainMenuBar", [] { /* stays nil: no menu bar exists yet */ },
     [] { MainMenuBar::_implicitInstance = nullptr; }},
    {"the class record of MainMenuBar", [] { MainMenuBar::Record(); }},
    {"FileTypeGroup1.pAllFileTypes", [] { FileTypeGroup1::pAllFileTypes.emplace(); },
     [] { FileTypeGroup1::pAllFileTypes.reset(); }},
    {"FileTypeGroup1.pDorvoDisplayScreen", [] { /* stays nil: no document type exists yet */ },
     [] { FileTypeGroup1::pDorvoDisplayScreen = nullptr; }},
    {"dorvodisplayONE.loaded", [] { /* stays false */ }, [] { dorvodisplayONE::loaded = false; }},
    {"dorvodisplayONE.permaText", [] { /* stays "" */ }, [] { dorvodisplayONE::permaText.clear(); }},
};

} // namespace

std::span<framework::Initialiser const> ProgramInitialisers() {
    return kProgramInitialisers;
}

} // namespace dorvo
