#pragma once

#include "runtime/FailPoint.h"

// The fail points of the desktop layer, by the operation they sit in. A test arms one to make that operation
// raise a chosen exception (or, where the operation can give nil, give nil).
namespace framework::fail {

// Application
inline FailPoint SetVersionData{"DesktopApplication._x_SetVersionData"};
inline FailPoint ApplicationSetMenuBar{"DesktopApplication.SetMenuBar"};
inline FailPoint ColorPanelClose{"DesktopColorPicker.Close"};
inline FailPoint InitPlugins{"DesktopApplication._InitPlugins"};

// Windows and controls
inline FailPoint WindowConstructor{"DesktopWindow.Constructor"};
inline FailPoint WindowSetBackgroundColor{"DesktopWindow.SetBackgroundColor"};
inline FailPoint WindowSetMenuBar{"DesktopWindow.SetMenuBar"};
inline FailPoint WindowSetFullScreen{"DesktopWindow.SetFullScreen"};
inline FailPoint WindowClose{"DesktopWindow.Close"};
inline FailPoint ControlConstructor{"DesktopControl.Constructor"};
inline FailPoint AddControl{"DesktopWindow._AddControl"};
inline FailPoint ControlByName{"DesktopWindow._ControlByName"}; // can give nil
inline FailPoint LoadPage{"DesktopHTMLViewer.LoadPage"};
inline FailPoint TextAreaSetColor{"DesktopTextArea.SetColor"};
inline FailPoint ColorGroupConstructor{"ColorGroup.Constructor"};
inline FailPoint ApplySettingsList{"ApplySettingsList"};

// Menus
inline FailPoint MenuItemConstructor{"DesktopMenuItem.Constructor"};
inline FailPoint MenuItemAddMenu{"DesktopMenuItem.AddMenu"};
inline FailPoint MenuItemChild{"DesktopMenuItem.Child"}; // can give nil
inline FailPoint MenuItemLookup{"DesktopMenuItem._Lookup"};

// Document types
inline FailPoint RegisterFileType{"FileType._Register"};

} // namespace framework::fail
