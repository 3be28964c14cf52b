#include "app/Startup.h"
#include "toolkit/gtk/GtkToolkitChoice.h"

// The program runs on the GTK toolkit; its tests run the same process entry on the recording one. The
// process has no fourth, Apple-specific argument vector on this platform.
int main(int argc, char** argv, char** envp) {
    framework::_RuntimeUseToolkit(framework::toolkit::gtk::MakeGtkToolkit);
    return dorvo::ProcessEntry(argc, argv, envp, nullptr);
}
