#pragma once
// Keys typed through the X server (the XTest extension), as a keyboard types them: the window gets what a person's
// typing gives it, filters and accelerators included.

#include <string_view>

class wxWindow;

namespace platform::uitest {

// Whether keys can be typed this way: an X11 display with the XTest extension.
bool CanTypeThroughX();

// Gives the window the keyboard focus (its top-level window the X focus) and types the text: letters, digits,
// space and - . , + each as one key press (upper-case letters with Shift), then runs what they caused. False when
// keys cannot be typed this way or the text holds another character.
bool TypeThroughX(wxWindow* window, std::string_view text);

} // namespace platform::uitest
