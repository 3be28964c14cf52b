#pragma once

#include "RunFixture.h"
#include "app/Startup.h"
#include "doctypes/FileTypeGroup1.h"
#include "menus/MainMenuBar.h"
#include "page/dorvodisplayONE.h"

#include <string>
#include <string_view>

namespace testing_support {

// One run of the program's code: the module values as the process starts with them (the run before put them
// back as it ended), the initialiser table performed. The page loader
// can be given its text beforehand, so that building the window touches no file.
class ProgramRun : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        framework::_RuntimeRunInitialisers(dorvo::ProgramInitialisers());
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
