#pragma once

#include "desktop/DesktopApplication.h"

#include <string_view>

namespace dorvo {

// The application class. It adds nothing to the framework's application but its class record, with the
// interface through which the desktop's appearance notifications arrive, and the event query.
class App final : public framework::DesktopApplication {
public:
    App() = default;

    // Does nothing.
    virtual void Constructor();

    // Whether App implements the application event `eventName`; App implements none.
    bool IsEventImplemented(std::string_view eventName) const;

    static framework::ClassRecord& Record();
};

} // namespace dorvo

// The registered application object, as an App.
framework::Ref<dorvo::App> App();
