#pragma once

#include "toolkit/ControlPeer.h"

#include <string_view>

namespace framework::toolkit {

// A native web view.
class WebViewPeer : public ControlPeer {
public:
    // Shows `html` as the page, with `baseUri` as the address that relative references resolve against.
    virtual void LoadHTML(std::string_view html, std::string_view baseUri) = 0;
};

} // namespace framework::toolkit
