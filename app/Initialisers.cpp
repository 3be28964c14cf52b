#include "app/App.h"
#include "app/Startup.h"
#include "doctypes/FileTypeGroup1.h"
#include "menus/MainMenuBar.h"
#include "window/Window1.h"

namespace dorvo {

namespace {

// Each entry is independent of the others: a class record is also built by the first lookup of its class.
// The entries that keep a value as it starts are listed all the same, so the table shows every module
// value the program has; those that hold objects release them when the run ends.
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
    {"dorvodisplayONE.loaded", [] { /* stays false */ }},
    {"dorvodisplayONE.permaText", [] { /* stays "" */ }},
};

} // namespace

std::span<framework::Initialiser const> ProgramInitialisers() {
    return kProgramInitialisers;
}

} // namespace dorvo
