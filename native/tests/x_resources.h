// Resources published on the X server, as a desktop session publishes them. Include it after
// GoogleTest: Xlib's macros (None, Bool) clash with its names.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

// What `xrdb -merge` leaves on the server: the RESOURCE_MANAGER property of the first root
// window. The connection stays open while the program runs, as a desktop session's does: Xvfb
// resets (and forgets the property) when its last client leaves.
class PublishedResources {
 public:
  explicit PublishedResources(const std::string& text) : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(display_, False);
  }
  ~PublishedResources() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  PublishedResources(const PublishedResources&) = delete;
  PublishedResources& operator=(const PublishedResources&) = delete;
  explicit operator bool() const { return display_ != nullptr; }

  // The connection, for reading the server's own view of things.
  Display* display() const { return display_; }

 private:
  Display* display_;
};
