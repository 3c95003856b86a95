// The About box ("about" for the modal runner): the product, its version
// and makers, the registered user and company, the logo, and the buttons
// that start the system-information program, show the box's help and open
// the second help file.
#pragma once

#include <functional>

class IProgramStarter;
class IWxModalRunner;
class wxWindow;

// The control ids of the box (tests press them).
constexpr int ID_ABOUT_PRODUCT = 10972;
constexpr int ID_ABOUT_LOGO = 10977;
constexpr int ID_ABOUT_USER = 10979;
constexpr int ID_ABOUT_COMPANY = 10980;
constexpr int ID_ABOUT_NOTICE = 10983;
constexpr int ID_ABOUT_SYSTEM_INFO = 10976;
constexpr int ID_ABOUT_HELP = 1038;
constexpr int ID_ABOUT_SECOND_HELP = 10878;

// A right click on the logo (neither Ctrl nor Shift held, pressed and
// released on it) closes the box and runs onShowSplash: the splash brought
// back with its animation. Programs start through the starter.
void ShowAboutBox(wxWindow* pParent, IWxModalRunner& runner, IProgramStarter& starter,
                  std::function<void()> onShowSplash = {});
