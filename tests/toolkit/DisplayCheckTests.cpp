#include "RecordingClients.h"

#include "runtime/Exceptions.h"
#include "toolkit/Toolkit.h"
#include "toolkit/gtk/GtkToolkitChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace toolkit_tests {

namespace {

// Without a display the toolkit must say which one it could not open, and raise before GTK or the web
// engine does anything that cannot be caught. CTest runs each test in a process of its own, whose display
// is not opened yet: the variables are set before the toolkit first looks.
TEST(DisplayCheck, ADisplayThatCannotBeOpenedIsNamedInARuntimeException) {
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DISPLAY", ":no-such-display", 1);
    auto toolkit = gtk::MakeGtkToolkit();
    RecordingToolkitClient client;
    for (auto const* step : {"PrepareWebEngine", "Initialise"}) {
        SCOPED_TRACE(step);
        try {
            if (std::string(step) == "PrepareWebEngine")
                toolkit->PrepareWebEngine();
            else
                toolkit->Initialise(client);
            ADD_FAILURE() << step << " did not raise";
        } catch (framework::RuntimeException const& raised) {
            EXPECT_EQ(raised.Message(), "The display \":no-such-display\" cannot be opened");
        }
    }
}

} // namespace

} // namespace toolkit_tests
