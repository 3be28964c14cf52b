#pragma once

#include "RunFixture.h"
#include "app/Startup.h"
#include "doctypes/FileTypeGroup1.h"
#include "menus/MainMenuBar.h"
#include "page/dorvodisplayONE.h"

#include <string>
#include <string_view>

namespace testing_support {

// Every module value of the program back at its state before a process starts, as the finalisers of the
// program's initialiser table put them when a run ends.
inline void ResetProgramState() {
    for (auto const& entry : dorvo::ProgramInitialisers()) {
        if (entry.finalise)
            entry.finalise();
    }
}

// One run of the program's code: the module values fresh, the initialiser table performed. The page loader
// can be given its text beforehand, so that building the window touches no file.
class ProgramRun : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        ResetProgramState();
        framework::_RuntimeRunInitialisers(dorvo::ProgramInitialisers());
    }
    void TearDown() override {
        ResetProgramState();
        RunFixture::TearDown();
    }

    static void UsePage(std::string_view text) {
        dorvodisplayONE::loaded = true;
        dorvodisplayONE::permaText = std::string(text);
    }

    // The early start-up, which leaves the application registered with its menu bar, and the framework's
    // initialisation; the test makes the window itself, as the late start-up would.
    static void StartApplication() {
        dorvo::_EarlyStartup();
        framework::_RunFrameworkInitialization(nullptr);
    }
};

} // namespace testing_support
