#pragma once

#include "RecordingToolkit.h"
#include "run/Run.h"

#include <gtest/gtest.h>

namespace testing_support {

// Each test is one run of the framework: initialised before, finalised after, with the recording toolkit.
class RunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static char programName[] = "dorvo-test";
        static char* arguments[] = {programName, nullptr};
        UseRecordingToolkit();
        framework::_RuntimeInit(1, arguments, nullptr, nullptr);
    }
    void TearDown() override {
        framework::_RuntimeFinalise();
        framework::_RuntimeExit();
    }

    RecordingToolkit& Toolkit() { return RecordingToolkit::Current(); }
};

} // namespace testing_support
